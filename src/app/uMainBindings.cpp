// The main window's key and mouse bindings: installing the keys, running a
// bound function or gesture, and the scrolling that dragging and the drag
// commands share.

#include "app/uMain.h"

#include <QAction>

#include "app/OverviewHost.h"
#include "app/TImageArea.h"
#include "app/TMainInput.h"
#include "display/uZorvinView.h"
#include "settings/Bindings.h"
#include "settings/ConventionalKeys.h"
#include "settings/uOption.h"

void TfrmMain::ApplyKeyBindings()
{
    FInput->ApplyKeyBindings(FOption->ZvFuncs, FActions->Functions());
}

void TfrmMain::RunFunction(int func)
{
    if (func < 0 || func >= FActions->Functions().size())
        return;
    // As a menu choice: the rules are brought up to date first, and a
    // disabled command does nothing.
    UpdateActions();
    FActions->Functions()[func]->trigger();
}

void TfrmMain::RunGesture(TGesture gesture)
{
    RunFunction(FindGestureFunction(FOption->ZvFuncs, gesture));
}

void TfrmMain::RunConventionalKey(TConventionalCommand command)
{
    using C = TConventionalCommand;
    switch (command) {
    case C::PrevImage:
        RunFunction(FunctionNumber("PrevImage"));
        break;
    case C::NextImage:
        RunFunction(FunctionNumber("NextImage"));
        break;
    case C::ZoomIn:
        RunFunction(FunctionNumber("ZoomIn"));
        break;
    case C::ZoomOut:
        RunFunction(FunctionNumber("ZoomOut"));
        break;
    case C::FirstImage:
    case C::LastImage:
        if (FView && FView->HasImage()) {
            const int index = command == C::FirstImage ? 0 : FView->ImageCount() - 1;
            if (index != FView->ImageIndex())
                FView->GoToIndex(index);
        }
        break;
    case C::LeaveFullScreen:
        if (InFullScreen())
            RunFunction(FunctionNumber("FullScreen"));
        break;
    case C::None:
        break;
    }
}

void TfrmMain::ScrollView(int dx, int dy)
{
    if (!FView)
        return;
    // Steps and drags come in window units; the view scrolls device pixels.
    const qreal ratio = FArea->PixelRatio();
    FView->ScrollBy(qRound(dx * ratio), qRound(dy * ratio));
    FOverviewHost->ViewMoved();
}

void TfrmMain::ScrollViewTo(QPoint point)
{
    if (!FView)
        return;
    FView->ScrollTo(point);
    FArea->update();
}
