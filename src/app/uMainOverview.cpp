// The main window's side of the overview window: opening and closing it,
// rebuilding it on every new image once the view has painted, reopening it
// at start when it was open at the last exit, and its floating above other
// windows while the viewer is active.

#include "app/uMain.h"

#include <QAction>
#include <QGuiApplication>

#include "app/TImageArea.h"
#include "display/uZorvinView.h"
#include "display/ui/uOverviewWin.h"
#include "settings/uOption.h"

void TfrmMain::actShowOverviewExecute(QAction*)
{
    if (FOverview)
        Act("actCloseOverview")->trigger();
    else
        CreateOverview();
}

void TfrmMain::actCloseOverviewExecute(QAction*)
{
    if (!FOverview)
        return;
    CloseOverview();
    Act("actShowOverview")->setChecked(false);
}

void TfrmMain::CreateOverview()
{
    TfrmOverview::THost host;
    host.ScrollMainTo = [this](QPoint point) { ScrollViewTo(point); };
    const auto run = [this](const char* name) {
        return [this, name] {
            UpdateActions();
            Act(name)->trigger();
        };
    };
    host.ZoomIn = run("actZoomIn");
    host.ZoomOut = run("actZoomOut");
    host.ToggleShowMode = run("actSWShowMode");
    host.CloseAction = Act("actCloseOverview");
    FOverview = new TfrmOverview(this, FView.get(), FOption->OverView, host);
    // Above every window while the viewer is active, above its own only
    // while it is not.
    connect(qApp, &QGuiApplication::applicationStateChanged, FOverview, [this](Qt::ApplicationState state) {
        if (FOverview)
            FOverview->SetFloating(state == Qt::ApplicationActive);
    });
    if (FView && FView->HasImage())
        FOverview->Rebuild();
    FOverview->show();
}

void TfrmMain::CloseOverview()
{
    // Its settings now; the window itself goes once the event that closed
    // it (its own popup menu, maybe) has finished.
    FOverview->FormDestroy();
    FOverview->hide();
    FOverview->deleteLater();
    FOverview = nullptr;
}

void TfrmMain::OverviewImageChanged()
{
    if (FOverviewPending || (!FOverview && !FOption->OverView.Active))
        return;
    // The thumbnail waits until the new picture is on screen.
    FOverviewPending = true;
    auto before = std::move(FArea->AfterNextPaint);
    FArea->AfterNextPaint = [this, before = std::move(before)] {
        if (before)
            before();
        OverviewAfterPaint();
    };
    // The picture may be on screen already (the start file's early frame,
    // taken over without drawing it again): no paint would follow by itself.
    FArea->update();
}

void TfrmMain::OverviewAfterPaint()
{
    FOverviewPending = false;
    if (!FView)
        return;
    if (!FOverview && FOption->OverView.Active && FView->SourceBitmap()) {
        CreateOverview();
        Act("actShowOverview")->setChecked(true);
        FOption->OverView.Active = false;
        return;
    }
    if (FOverview && FView->HasImage())
        FOverview->Rebuild();
}
