#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/MainActions.h"
#include "imagelist/uImgLoader.h"
#include "settings/IWindowPlacement.h"
#include "shellops/TUndoList.h"

class QMenu;
class QSlider;
class QTimer;
class QToolBar;
class TOption;
class TProfileFile;
class TImageArea;
class TMainClient;
class TMainInput;
class TZorvinView;
class THeadStartDecode;
class TfrmOverview;
class TPluginExtensions;
class TPluginLoad;
class TSlideShowPlayer;
class TStartUp;
struct TDecodeParams;
class TOptionCommands;
class TViewCommands;
class TOpenCommands;
class TToolbars;
class TLanguageMenu;
class TFileCommands;
class TFullScreen;
class TOverviewHost;
class TExternalPrograms;
class TWallpaperCommand;
class TThumbnailHost;
class TCopyPictureCommand;
class TInfoOverlayHost;
enum class TGesture;
enum class TConventionalCommand;

// The main window: owns the settings, the view, the command set and the
// parts, and wires them together. Each part binds the commands it owns:
// TViewCommands (stepping, zoom, sorting, dragging), TOpenCommands,
// TFileCommands (delete, copy, move, rename, undo), TOptionCommands (the
// options dialog), TSlideShowPlayer, TFullScreen, TOverviewHost,
// TExternalPrograms, TWallpaperCommand, TCopyPictureCommand,
// TInfoOverlayHost and TToolbars (the dock's bars); TLanguageMenu keeps the
// languages and TStartUp the start (plug-ins, decode parameters, the first
// frame). The window keeps its own marks (menu, stay on top), About and
// exit. Its client area holds the dock (menu bar, toolbar, position bar)
// above the image area, which shows the current image on the background
// colour.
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
    // Settings read already (the program reads Zorvin.ini once, at its
    // start); they are written back to the file they came from.
    explicit TfrmMain(const TProfileFile& settings, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TOption& Option() const { return *FOption; }
    TZorvinView* View() const { return FView.get(); }
    const TMainActions& Actions() const { return *FActions; }
    QWidget* MenuDock() const;
    QSlider* PosBar() const;
    QMenu* ProgramsMenu() const;
    bool InFullScreen() const;
    // The thumbnail strip and grid.
    TThumbnailHost& Thumbnails() const { return *FThumbnails; }
    bool ThumbnailGridShown() const;

    TImageArea* Area() const { return FArea; }

    // The path opened at the first showing (the command line's argument).
    void SetStartPath(const QString& path);
    // A decode of the start file begun before the window was built; the
    // view's loader takes its picture instead of decoding the file again.
    void SetHeadStart(std::shared_ptr<THeadStartDecode> head);
    // The plug-in load the program started before the window; the first
    // showing takes its result.
    void SetPluginLoad(std::unique_ptr<TPluginLoad> load);
    // The extensions the plug-ins declare; empty until they are loaded.
    const TPluginExtensions* SusieExtensions() const;
    // The decode parameters in force (colour management and the monitor's
    // profile among them).
    TDecodeParams DecodeParams() const;
    // Makes the view at the first showing, when the client area has its
    // size, with the loader's decode (the start's).
    void CreateView(TDecodeFunc decode, TPreviewFunc preview);
    // The bars, then the submenus the other parts fill.
    void BuildBars();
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
    // The rename dialog over a name: rename (the new name; empty when done,
    // else the reason of a refusal, on which the dialog stays) is run at each
    // OK. True when a rename was done.
    std::function<bool(const QString& name, const std::function<QString(const QString&)>& rename)> AskNewName;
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

    void UpdateCaption();
    // The "外部プログラムで開く" submenu: one entry per registered program,
    // then the registration command. Built at the first showing and again
    // whenever the program list is saved.
    void BuildProgramsMenu();
    // Re-runs every command's enabling rule.
    void UpdateActions();
    // Runs a command's handler when its enabling rule allows it now.
    void RunAction(QAction* action, const TActionHandler& handler);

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
    TMainInput& Input() const { return *FInput; }

    // The file commands' undo list.
    const TUndoList& UndoList() const;
    // The current file left the list, its neighbour shown already: the count
    // in the caption and the position bar's range follow now.
    void ListShrank();

    TWindowPlacement GetWindowPlacement() const override;
    void SetWindowPlacement(const TWindowPlacement& placement) override;
    QRect CurrentBounds() const override;
    QList<QRect> ScreenAreas() const override;
    QSize minimumSizeHint() const override;

    static constexpr int DefaultClientWidth = 542;
    static constexpr int DefaultClientHeight = 424;
    static constexpr int SmallestWidth = 440;
    static constexpr int SmallestHeight = 130;

    // The dock's bars, their layout and the window menu.
    TToolbars& Bars() const { return *FBars; }
    QToolBar* ToolBar() const;
    // The position bar's move has ended: the view goes to its place.
    void PosBarEndTrack();

    // Full screen, which owns its command, its timers and the area's cursor.
    TFullScreen& FullScreen() const { return *FFullScreen; }

    // The slideshow, which owns its commands.
    TSlideShowPlayer& SlideShow() const { return *FSlideShow; }
    // The full-screen command's work, for the parts that switch it.
    void ToggleFullScreen();
    // The view's commands (stepping, zoom, sorting, dragging).
    TViewCommands& ViewCommands() const { return *FViewCommands; }

    // The information overlay, which owns its command.
    TInfoOverlayHost& InfoOverlay() const { return *FInfoOverlay; }

    // The overview window while it is open, and its host, which owns its
    // commands.
    TfrmOverview* Overview() const;
    TOverviewHost& OverviewHost() const { return *FOverviewHost; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own command handlers, bound by BindCommands (shared
    // where the actions share one); the other commands belong to the parts.
    void BindCommands();
    void actExitExecute(QAction*);
    void actShowAboutExecute(QAction*);
    void actToggleMenuExecute(QAction*);
    void actShowTopExecute(QAction*);

    void Retranslate();
    void ImageChanged();
    void UpdatePositionBar();
    QAction* Act(const char* name) const { return (*FActions)[name]; }

    std::unique_ptr<TOption> FOption;
    // The normal rectangle last applied from the settings: where Wayland
    // hides the window's position, the position saved again.
    TWindowRect FStoredPlacement;
    std::unique_ptr<TMainActions> FActions;
    TImageArea* FArea = nullptr;
    TMainClient* FClient = nullptr;
    std::unique_ptr<TToolbars> FBars;
    QWidget* FDock = nullptr;  // the bars' dock, shown and hidden by the window
    std::unique_ptr<TLanguageMenu> FLanguage;
    // The start, with the plug-ins and the decode parameters; declared
    // before the view, whose loader reads them until it is joined.
    std::unique_ptr<TStartUp> FStartUp;
    std::unique_ptr<TZorvinView> FView;
    bool FSaved = false;
    QString FSaveFailure;

    // The parts, each with its own commands.
    std::unique_ptr<TSlideShowPlayer> FSlideShow;
    std::unique_ptr<TFullScreen> FFullScreen;
    std::unique_ptr<TOverviewHost> FOverviewHost;
    std::unique_ptr<TExternalPrograms> FPrograms;
    std::unique_ptr<TWallpaperCommand> FWallpaper;
    std::unique_ptr<TFileCommands> FFileCommands;
    std::unique_ptr<TViewCommands> FViewCommands;
    std::unique_ptr<TOpenCommands> FOpenCommands;
    std::unique_ptr<TOptionCommands> FOptionCommands;
    std::unique_ptr<TThumbnailHost> FThumbnails;
    std::unique_ptr<TCopyPictureCommand> FCopyPicture;
    std::unique_ptr<TInfoOverlayHost> FInfoOverlay;

    std::unique_ptr<TMainInput> FInput;  // goes first, before the widgets it watches
};
