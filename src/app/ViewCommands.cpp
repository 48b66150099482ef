/*
 * Binds the main window's view commands by action name to handlers that act on the window's view
 * and options. Most handlers pass straight to the view. The list steps add wrap-around, the sort
 * and display-size commands read the marks of other actions, and the drag commands turn an
 * action's name into a scroll distance. The sort order and the natural order are written into the
 * options as they change.
 */
#include "app/ViewCommands.h"

#include <QAction>

#include <algorithm>

#include "app/MainActions.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "settings/uOption.h"

TViewCommands::TViewCommands(TfrmMain& window, TMainActions& actions)
    : FWindow(window)
    , FActions(actions)
{
    actions.Bind("actNextImage", [this](QAction*) { NextImage(); });
    actions.Bind("actPrevImage", [this](QAction*) { PrevImage(); });
    actions.Bind("actZoomIn", [this](QAction*) { ZoomIn(); });
    actions.Bind("actZoomOut", [this](QAction*) { ZoomOut(); });
    actions.Bind("actShowWindowSize", [this](QAction*) { ShowResized(); });
    // Both display-size commands share one handler, which reads only the actual-size mark.
    actions.Bind("actShowActualSize", [this](QAction*) { ShowResized(); });
    actions.Bind("actSWShowMode", [this](QAction*) { SwitchShowMode(); });
    actions.Bind("actRefresh", [this](QAction*) { FWindow.View()->RefreshList(); });
    actions.Bind("actRotateRight", [this](QAction*) { FWindow.View()->RotateCurrentRight(); });
    actions.Bind("actRotateLeft", [this](QAction*) { FWindow.View()->RotateCurrentLeft(); });
    actions.Bind("actNextPage", [this](QAction*) { FWindow.View()->NextPage(); });
    actions.Bind("actPrevPage", [this](QAction*) { FWindow.View()->PrevPage(); });
    for (const char* sort : {"actSortName", "actSortSize", "actSortDate", "actSortRandom"})
        actions.Bind(sort, [this](QAction* sender) { SortBy(sender); });
    actions.Bind("actSortAscend", [this](QAction* sender) { SortAscend(sender); });
    actions.Bind("actNaturalOrder", [this](QAction* sender) { NaturalOrder(sender); });
    for (const char* drag : {"actDragLeft", "actDragLeft2", "actDragRight", "actDragRight2", "actDragTop",
                             "actDragTop2", "actDragBottom", "actDragBottom2"})
        actions.Bind(drag, [this](QAction* sender) { Drag(sender); });
}

void TViewCommands::NextImage()
{
    TZorvinView* view = FWindow.View();
    if (!view)
        return;
    // At the last image the list restarts at index 0 only with LoopList on and a non-empty list;
    // otherwise the command does nothing.
    if (!view->IsAtEnd())
        view->StepNext();
    else if (FWindow.Option().LoopList && view->ImageCount() > 0)
        view->GoToIndex(0);
}

void TViewCommands::PrevImage()
{
    TZorvinView* view = FWindow.View();
    if (!view)
        return;
    const int index = view->ImageIndex();
    // Index -1 is treated like 0: with LoopList on and, say, five images, either goes to index 4;
    // without LoopList the position stays.
    if (index != 0 && index != -1)
        view->StepPrev();
    else if (FWindow.Option().LoopList && view->ImageCount() > 0)
        view->GoToIndex(view->ImageCount() - 1);
}

void TViewCommands::ZoomIn()
{
    TZorvinView* view = FWindow.View();
    const int step = TZorvinView::ZoomInStep(view->Zoom());
    // A step of zero or less means there is no further zoom level, and the zoom is left as it is.
    if (step > 0)
        view->ZoomTo(step);
}

void TViewCommands::ZoomOut()
{
    TZorvinView* view = FWindow.View();
    const int step = TZorvinView::ZoomOutStep(view->Zoom());
    if (step > 0)
        view->ZoomTo(step);
}

void TViewCommands::ShowResized()
{
    // Whichever of the two commands was chosen, the actual-size mark decides the mode.
    FWindow.View()->SetActualSize(FActions["actShowActualSize"]->isChecked());
}

void TViewCommands::SwitchShowMode()
{
    // The other mode's command is triggered as a click would be, rather than calling the view
    // directly.
    if (!FActions["actShowActualSize"]->isChecked())
        FActions["actShowActualSize"]->trigger();
    else
        FActions["actShowWindowSize"]->trigger();
}

void TViewCommands::SortBy(QAction* sort)
{
    TOption& option = FWindow.Option();
    // The order comes from the action's data and is kept in the options, while the direction is
    // read from the ascending command's mark.
    option.SortOrder = uint8_t(sort->data().toInt());
    FWindow.View()->SetSortOrder(option.SortOrder, FActions["actSortAscend"]->isChecked());
}

void TViewCommands::SortAscend(QAction* sender)
{
    // SortAscend itself is taken from the mark when the window closes.
    FWindow.View()->SetSortOrder(FWindow.Option().SortOrder, sender->isChecked());
}

// The setting follows the mark at once, as the options dialog's box does.
void TViewCommands::NaturalOrder(QAction* sender)
{
    FWindow.Option().NaturalOrder = sender->isChecked();
    FWindow.View()->SetNaturalOrder(sender->isChecked());
}

void TViewCommands::Drag(QAction* sender)
{
    const QString name = sender->objectName();
    const TOption& option = FWindow.Option();
    // Distances are used as read from the settings file; one beyond any
    // picture is dropped whole by the view, so the clamp changes nothing
    // but keeps the negation defined.
    constexpr int Limit = 1 << 30;
    // Names ending in 2 take the second distance: with DragPixel 40, actDragLeft scrolls by dx
    // -40, while actDragRight2 uses DragPixel2 instead.
    const int step = std::clamp(name.endsWith(QLatin1Char('2')) ? option.DragPixel2 : option.DragPixel, -Limit, Limit);
    int dx = 0;
    int dy = 0;
    // Names are matched by prefix, so each 2 variant falls into the same branch as its plain
    // command; any other name, meaning the Bottom pair, scrolls down.
    if (name.startsWith(QLatin1String("actDragLeft")))
        dx = -step;
    else if (name.startsWith(QLatin1String("actDragRight")))
        dx = step;
    else if (name.startsWith(QLatin1String("actDragTop")))
        dy = -step;
    else
        dy = step;
    FWindow.ScrollView(dx, dy);
}
