#pragma once

#include <QObject>

class TImageArea;
class TMainActions;
class TfrmMain;
class TfrmOverview;

// The main window's side of the overview window: opening and closing it,
// rebuilding it on every new image once the view has painted, reopening it
// at start when it was open at the last exit, and its floating above other
// windows while the viewer is active. Owns the commands
// "オーバービュー表示" and "オーバービューを閉じる".
class TOverviewHost : public QObject {
public:
    TOverviewHost(TfrmMain& window, TMainActions& actions, TImageArea* area);

    // The overview window while it is open.
    TfrmOverview* Window() const { return FOverview; }
    // A new image: the thumbnail follows once it is on screen.
    void ImageChanged();
    // The view scrolled or repainted: the overview's rectangle follows.
    void ViewMoved();
    // A new file is being opened: the old thumbnail goes.
    void Opening();
    // At exit: an overview open now opens again at the next start.
    void CloseForExit();

private:
    void Toggle();
    void CloseCommand();
    void Create();
    void Close();
    void AfterPaint();

    TfrmMain& FWindow;
    TMainActions& FActions;
    TImageArea* FArea;
    TfrmOverview* FOverview = nullptr;
    bool FPending = false;
};
