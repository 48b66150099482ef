#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/MainActions.h"
#include "platform/Lang.h"
#include "platform/ui/TextBinder.h"
#include "settings/IWindowPlacement.h"
#include "settings/ToolbarLayout.h"
#include "shellops/TUndoList.h"

class QMenu;
class QSlider;
class QTimer;
class QToolBar;
class TOption;
class TImageArea;
class TMainClient;
class TMainInput;
class TZorvinView;
struct TDecodeParams;
class THeadStartDecode;
class TfrmOverview;
class TSPIs;
class TPluginExtensions;
class TPluginLoad;
enum class TGesture;
enum class TConventionalCommand;

// The main window: owns the settings, the view and the command set, and
// wires the pieces together. Its client area holds the dock (menu bar,
// toolbar, position bar) above the image area, which shows the current image
// on the background colour.
//
// Its placement in Zorvin.ini is the client area's rectangle (Qt's normal
// geometry): frame sizes differ between window managers, and a rectangle
// that included them would drift from run to run.
class TfrmMain : public QMainWindow, public IWindowPlacement {
    Q_OBJECT

public:
    // Settings from Zorvin.ini in the program folder.
    explicit TfrmMain(QWidget* parent = nullptr);
    // Settings from the given file (tests, other layouts).
    explicit TfrmMain(const QString& settingsFile, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TOption& Option() const { return *FOption; }
    TZorvinView* View() const { return FView.get(); }
    const TMainActions& Actions() const { return *FActions; }
    QWidget* MenuDock() const { return FDock; }
    QSlider* PosBar() const { return FPosBar; }
    QMenu* ProgramsMenu() const { return FProgramsMenu; }
    bool InFullScreen() const { return FFullScreen; }

    // The path opened at the first showing (the command line's argument).
    void SetStartPath(const QString& path) { FStartPath = path; }
    // A decode of the start file begun before the window was built; the
    // view's loader takes its picture instead of decoding the file again.
    void SetHeadStart(std::shared_ptr<THeadStartDecode> head) { FHeadStart = std::move(head); }
    // The plug-in load the program started before the window; the first
    // showing takes its result.
    void SetPluginLoad(std::unique_ptr<TPluginLoad> load);
    // The one open routine of every road a path comes by.
    void OpenPath(const QString& path, bool allowFolder);

    // Shows a warning box (text, caption). Tests replace it to read the
    // text instead of waiting on a modal box.
    std::function<void(const QString& text, const QString& caption)> ShowWarning;
    // The file commands' boxes and dialogs, replaced by tests: a Yes/No
    // question (true for yes), an error box, the folder dialog (prompt,
    // in/out folder; true when one was chosen) and the name-conflict dialog
    // (the chosen item, -1 when closed).
    std::function<bool(const QString& text, const QString& caption)> AskYesNo;
    std::function<void(const QString& text, const QString& caption)> ShowError;
    // The box of a settings file refused at exit: it waits until it is
    // answered, since the program ends when it returns.
    std::function<void(const QString& text, const QString& caption)> ShowExitError;
    std::function<bool(const QString& prompt, QString& folder)> ChooseFolder;
    std::function<int(const QString& name, bool folder)> ChooseConflict;
    // The Open dialog (start folder, filters in Qt's form); the chosen file,
    // empty when none.
    std::function<QString(const QString& folder, const QStringList& filters)> ChooseOpenFile;

    // Writes the settings of the ending program, once: when the window
    // closes, or by the program after its event loop, before the window and
    // its threads are taken down. A refused write of Zorvin.ini is kept as
    // SaveFailure's text.
    void SaveAtExit();
    // Why the settings file could not be written at exit; empty when it was.
    const QString& SaveFailure() const { return FSaveFailure; }

    void NextImage();
    void PrevImage();
    void UpdateCaption();
    // The "外部プログラムで開く" submenu: one entry per registered program,
    // then the registration command. Built at the first showing and again
    // whenever the program list is saved.
    void BuildProgramsMenu();
    // The "言語" submenu: the built-in language and the language files found.
    void BuildLanguageMenu();
    // Switches every window to the language and checks its menu item.
    void SelectLanguage(int id);
    // Re-runs every command's enabling rule.
    void UpdateActions();
    // Runs a command's handler when its enabling rule allows it now.
    void RunAction(QAction* action, TActionHandler handler);

    // Key and mouse bindings. The key texts of the forty functions become
    // their keys; done at the first showing and again whenever the key
    // bindings change. Gestures are looked up afresh each time.
    void ApplyKeyBindings();
    // Runs bindable function n as a menu choice would.
    void RunFunction(int func);
    void RunGesture(TGesture gesture);
    // A key that no binding and no control took, by its conventional meaning.
    void RunConventionalKey(TConventionalCommand command);
    // Scrolls the view (dragging and the drag commands).
    void ScrollView(int dx, int dy);
    // Scrolls the view to a point, unchecked, and repaints it (the overview).
    void ScrollViewTo(QPoint point);
    // The image area's cursor; a cursor hidden in full screen stays hidden.
    void SetAreaCursor(Qt::CursorShape shape);
    TMainInput& Input() const { return *FInput; }

    // Command handlers, one per action (shared where the actions share one).
    void actOpenExecute(QAction*);
    void actOpenCurDirExecute(QAction*);
    void actShowPropertyExecute(QAction*);
    void actExitExecute(QAction*);
    void actShowOptionExecute(QAction*);
    void actShowRegProgDlgExecute(QAction*);
    void actShowRegFolderDlgExecute(QAction*);
    void actCustomizeToolBarExecute(QAction*);
    void actShowAboutExecute(QAction*);
    void actToggleMenuExecute(QAction*);
    void actShowTopExecute(QAction*);
    void actNextImageExecute(QAction*);
    void actPrevImageExecute(QAction*);
    void actZoomInExecute(QAction*);
    void actZoomOutExecute(QAction*);
    void actShowResizedExecute(QAction*);
    void actSWShowModeExecute(QAction*);
    void actFullScreenExecute(QAction*);
    void actShowOverviewExecute(QAction*);
    void actCloseOverviewExecute(QAction*);
    void actRefreshExecute(QAction*);
    void actSetWallPaperExecute(QAction*);
    void actDeleteExecute(QAction*);
    void actCopyFileExecute(QAction*);
    void actMoveFileExecute(QAction*);
    void actRotateRightExecute(QAction*);
    void actRotateLeftExecute(QAction*);
    void actProgramRun(QAction* sender);
    void ActSlideShowExecute(QAction*);
    void actPauseSlideShowExecute(QAction*);
    void actSortRandomExecute(QAction* sender);
    void actSortAscendExecute(QAction*);
    void actDragExecute(QAction* sender);
    void actLoupeExecute(QAction*);
    void actUndoExecute(QAction*);

    // Moves or copies the current file (source) into folder, with the
    // confirmation and the conflict dialog; a move shows the neighbour.
    void MoveOrCopyCurrentFile(const QString& source, const QString& folder, bool copy);
    const TUndoList& UndoList() const { return FUndo; }

    TWindowPlacement GetWindowPlacement() const override;
    void SetWindowPlacement(const TWindowPlacement& placement) override;
    QRect CurrentBounds() const override;
    QList<QRect> ScreenAreas() const override;
    QSize minimumSizeHint() const override;

    static constexpr int DefaultClientWidth = 542;
    static constexpr int DefaultClientHeight = 424;
    static constexpr int SmallestWidth = 440;
    static constexpr int SmallestHeight = 130;

    // The window menu's entries that show one bar and the dock with it.
    static constexpr int WindowMenuShowMenu = 102;
    static constexpr int WindowMenuShowToolBar = 103;
    static constexpr int WindowMenuShowPositionBar = 104;
    void WindowMenuCommand(int command);
    QToolBar* ToolBar() const { return FToolBar; }

    // Full-screen timers, visible to tests: the dock's reveal check and the
    // resting cursor's hiding.
    void MouseCheckerTimer();
    void DelCurTimerTimer();
    bool CursorHidden() const { return FCursorCount < 0; }

    // The slideshow (uMainSlideShow.cpp). The timer running is the show
    // running; the tick is public so that tests can drive it.
    void StartSlideShow();
    void StopSlideShow();
    void SlideShowTimerTimer();
    bool SlideShowRunning() const;
    QTimer* SlideShowTimer() const { return FSlideShowTimer; }

    // The overview window while it is open (uMainOverview.cpp).
    TfrmOverview* Overview() const { return FOverview; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void CreateView();
    void StartPluginLoad();
    void LoadPlugins();
    void BuildDock();
    void BuildBars();
    bool ReserveDockForFirstFrame();
    QString DockSignature() const;
    QString DockHeightFile() const;
    QImage EarlyPicture() const;
    TDecodeParams DecodeParams() const;
    void FinishStart(bool framed);
    void ShowWindowMenu(const QPoint& at);
    void Retranslate();
    void FillToolBar(const QStringList& items);
    void ApplyToolbarLayout();
    QString ToolbarFile() const;
    QStringList LanguageFolders() const;
    void ImageChanged();
    void UpdatePositionBar();
    void PosBarEndTrack();
    void ShowCursorAgain();
    QAction* Act(const char* name) const { return (*FActions)[name]; }
    void InitFileCommands();
    void ListShrank();
    void MoveOrCopyCommand(bool copy);
    bool IsCurrentFile(const QString& path) const;
    void ShowFileMessage(const QString& text, bool now);
    // An error box: the text named what, with the path for its %1, then the
    // system's reason.
    void FileOpFailed(const char* what, const QString& path, const TFileOpResult& result);

    std::unique_ptr<TOption> FOption;
    std::unique_ptr<TMainActions> FActions;
    TImageArea* FArea = nullptr;
    TMainClient* FClient = nullptr;
    QWidget* FDock = nullptr;
    QToolBar* FMenuBar = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolBar* FPositionToolBar = nullptr;
    QSlider* FPosBar = nullptr;
    QMenu* FProgramsMenu = nullptr;
    QMenu* FLanguageMenu = nullptr;
    QList<TLanguageInfo> FLanguages;
    TToolbarLayout FToolbarLayout;
    TTextBinder FTexts;
    int FLanguageListener = 0;
    QTimer* FMouseChecker = nullptr;
    QTimer* FDelCurTimer = nullptr;
    // The plug-ins and the extensions they declare, made at the first showing;
    // declared before the view, whose loader reads both until it is joined.
    std::unique_ptr<TPluginExtensions> FSusieExtensions;
    std::unique_ptr<TSPIs> FSPIs;
    std::unique_ptr<TPluginLoad> FPluginLoad;
    // The collection for the loader's decodes; null until FinishStart.
    std::shared_ptr<std::atomic<TSPIs*>> FPluginHandle = std::make_shared<std::atomic<TSPIs*>>(nullptr);
    std::unique_ptr<TZorvinView> FView;
    QString FStartPath;
    std::shared_ptr<THeadStartDecode> FHeadStart;
    bool FSaved = false;
    QString FSaveFailure;
    bool FFullScreen = false;
    bool FIconsLoaded = false;
    bool FStarting = true;  // until FinishStart: the first frame may be on screen, the rest is not
    int FCursorCount = 0;  // below 0: the cursor is hidden
    QPoint FLastCursorPos;
    int FOptionPage = 0;   // the options dialog's remembered page
    TUndoList FUndo;       // deletes and moves that "元に戻す" can take back

    // The slideshow: its timer and what its start replaced, put back by its stop.
    void InitSlideShow();
    QTimer* FSlideShowTimer = nullptr;
    bool FSlideShowReplaced = false;  // the running show's start replaced the saved values
    bool FSavedEnlargePicture = false;
    bool FSavedFullScreen = false;
    bool FSavedRandomChecked = false;
    uint8_t FSavedSortOrder = 0;

    // The overview: made and let go here; rebuilt, or reopened at start,
    // after the view's next paint has reached the screen.
    void CreateOverview();
    void CloseOverview();
    void OverviewImageChanged();
    void OverviewAfterPaint();
    TfrmOverview* FOverview = nullptr;
    bool FOverviewPending = false;

    Qt::CursorShape FAreaCursor = Qt::ArrowCursor;
    std::unique_ptr<TMainInput> FInput;  // goes first, before the widgets it watches
};
