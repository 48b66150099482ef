#include "app/OverviewHost.h"

#include <QAction>
#include <QGuiApplication>

#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "display/ui/uOverviewWin.h"
#include "settings/uOption.h"

TOverviewHost::TOverviewHost(TfrmMain& window, TMainActions& actions, TImageArea* area)
    : QObject(&window)
    , FWindow(window)
    , FActions(actions)
    , FArea(area)
{
    actions.Bind("actShowOverview", [this](QAction*) { Toggle(); });
    actions.Bind("actCloseOverview", [this](QAction*) { CloseCommand(); });
}

void TOverviewHost::Toggle()
{
    if (FOverview)
        FActions["actCloseOverview"]->trigger();
    else
        Create();
}

void TOverviewHost::CloseCommand()
{
    if (!FOverview)
        return;
    Close();
    FActions["actShowOverview"]->setChecked(false);
}

void TOverviewHost::CloseForExit()
{
    if (!FOverview)
        return;
    Close();
    FWindow.Option().OverView.Active = true;
}

void TOverviewHost::ViewMoved()
{
    if (FOverview)
        FOverview->UpdateRect();
}

void TOverviewHost::Opening()
{
    if (FOverview)
        FOverview->ClearPicture();
}

void TOverviewHost::Create()
{
    TfrmOverview::THost host;
    host.ScrollMainTo = [this](QPoint point) { FWindow.ScrollViewTo(point); };
    const auto run = [this](const char* name) {
        return [this, name] {
            FWindow.UpdateActions();
            FActions[name]->trigger();
        };
    };
    host.ZoomIn = run("actZoomIn");
    host.ZoomOut = run("actZoomOut");
    host.ToggleShowMode = run("actSWShowMode");
    host.CloseAction = FActions["actCloseOverview"];
    TZorvinView* view = FWindow.View();
    FOverview = new TfrmOverview(&FWindow, view, FWindow.Option().OverView, host);
    // Above every window while the viewer is active, above its own only
    // while it is not.
    connect(qApp, &QGuiApplication::applicationStateChanged, FOverview, [this](Qt::ApplicationState state) {
        if (FOverview)
            FOverview->SetFloating(state == Qt::ApplicationActive);
    });
    if (view && view->HasImage())
        FOverview->Rebuild();
    FOverview->show();
}

void TOverviewHost::Close()
{
    // Its settings now; the window itself goes once the event that closed
    // it (its own popup menu, maybe) has finished.
    FOverview->FormDestroy();
    FOverview->hide();
    FOverview->deleteLater();
    FOverview = nullptr;
}

void TOverviewHost::ImageChanged()
{
    if (FPending || (!FOverview && !FWindow.Option().OverView.Active))
        return;
    // The thumbnail waits until the new picture is on screen.
    FPending = true;
    auto before = std::move(FArea->AfterNextPaint);
    FArea->AfterNextPaint = [this, before = std::move(before)] {
        if (before)
            before();
        AfterPaint();
    };
    // The picture may be on screen already (the start file's early frame,
    // taken over without drawing it again): no paint would follow by itself.
    FArea->update();
}

void TOverviewHost::AfterPaint()
{
    FPending = false;
    const TZorvinView* view = FWindow.View();
    if (!view)
        return;
    TOption& option = FWindow.Option();
    if (!FOverview && option.OverView.Active && view->SourceBitmap()) {
        Create();
        FActions["actShowOverview"]->setChecked(true);
        option.OverView.Active = false;
        return;
    }
    if (FOverview && view->HasImage())
        FOverview->Rebuild();
}
