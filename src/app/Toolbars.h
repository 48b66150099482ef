#pragma once

#include <QObject>
#include <QString>

#include "platform/ui/TextBinder.h"
#include "settings/ToolbarLayout.h"

class QMenu;
class QPoint;
class QSlider;
class QToolBar;
class QWidget;
class TMainActions;
class TMainClient;
class TfrmMain;

// The dock above the image area: the menu bar, the toolbar and the position
// bar, their layout in Toolbar.ini, the window menu that brings a hidden bar
// back, and the dock's height remembered for the next start's first frame.
// Owns the command "ツールバーのカスタマイズ".
class TToolbars : public QObject {
public:
    // The dock itself, empty: its bars follow in Build.
    TToolbars(TfrmMain& window, TMainActions& actions);

    QWidget* Dock() const { return FDock; }
    bool Built() const { return FMenuBar != nullptr; }
    QToolBar* ToolBar() const { return FToolBar; }
    QSlider* PosBar() const { return FPosBar; }
    QMenu* ProgramsMenu() const { return FProgramsMenu; }
    QMenu* LanguageMenu() const { return FLanguageMenu; }

    // The stored layout, read before the bars are built.
    void LoadLayout();
    // The menu bar, the toolbar and the position bar in the dock, with the
    // stored layout; the language and programs submenus stay empty.
    void Build();
    // The layout with the bars as they are shown now; a refused write costs
    // only the bars' arrangement.
    void SaveLayout();

    // Reserves the dock's height for the first frame when it is known without
    // building the bars; false when they must be built first.
    bool ReserveForFirstFrame(TMainClient* client);
    // The dock's height now, for the next start.
    void RememberHeight();

    // The window menu's entries that show one bar and the dock with it.
    static constexpr int ShowMenu = 102;
    static constexpr int ShowToolBar = 103;
    static constexpr int ShowPositionBar = 104;
    void WindowMenuCommand(int command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWindowMenu(const QPoint& at);
    void Customize();
    void Fill(const QStringList& items);
    void ApplyLayout();
    void TakeVisibility();
    QString FileBeside(const QString& name) const;
    QString DockSignature() const;

    TfrmMain& FWindow;
    TMainActions& FActions;
    QWidget* FDock = nullptr;
    QToolBar* FMenuBar = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolBar* FPositionToolBar = nullptr;
    QSlider* FPosBar = nullptr;
    QMenu* FProgramsMenu = nullptr;
    QMenu* FLanguageMenu = nullptr;
    TToolbarLayout FLayout;
    TTextBinder FTexts;
};
