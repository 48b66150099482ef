#pragma once

class QAction;
class QMenu;
class TMainActions;
class TfrmMain;

// The ten registered external programs: running one on the current image
// (the commands actExecute1 … actExecute10, which it owns) and the
// "外部プログラムで開く" submenu that lists them.
class TExternalPrograms {
public:
    TExternalPrograms(TfrmMain& window, TMainActions& actions);

    // One entry per registered program, then the registration command.
    void FillMenu(QMenu* menu) const;

private:
    void Run(QAction* sender);

    TfrmMain& FWindow;
    TMainActions& FActions;
};
