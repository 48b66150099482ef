/*
 * Builds and runs the dock above the image area. The constructor makes the empty dock, its context
 * menu and the Alt+Space window menu. LoadLayout reads Toolbar.ini into FLayout, Build creates the
 * three bars and applies FLayout, and SaveLayout writes it back after taking the bars' current
 * visibility. FLayout is the shared state: Customize edits it through the dialog, ApplyLayout puts
 * it onto the bars, and DockSignature ties the cached dock height to it, so ReserveForFirstFrame
 * can size the first frame without building the bars.
 */
#include "app/Toolbars.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <exception>

#include "app/MainActions.h"
#include "app/TMainClient.h"
#include "app/TfrmCustomizeToolBar.h"
#include "app/uMain.h"
#include "platform/Lang.h"
#include "settings/DockHeightCache.h"
#include "settings/uOption.h"
#include "app/AppLog.h"

namespace {

// How long a toolbar button's hint stays up; eventFilter passes it to QToolTip::showText.
constexpr int HintHidePause = 6000;  // ms

// The bars are fixed in the dock's layout: they can be neither dragged nor torn off.
QToolBar* FixedToolBar(const char* name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

} // namespace

TToolbars::TToolbars(TfrmMain& window, TMainActions& actions)
    : QObject(&window)
    , FWindow(window)
    , FActions(actions)
{
    FDock = new QWidget;
    FDock->setObjectName(QStringLiteral("MenuDock"));
    // The dock stacks the menu bar above a row that Build fills, with no margins or spacing, so it
    // is only as tall as its bars.
    auto* layout = new QVBoxLayout(FDock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The dock's own menu, which also stands in for the system menu's
    // entries that bring back a hidden bar together with the dock; Alt+Space
    // opens it too.
    FDock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FDock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowWindowMenu(FDock->mapToGlobal(at)); });
    // The shortcut belongs to the window, so it works wherever the focus is inside it; the menu
    // opens at the window's top left corner.
    auto* windowMenuKey = new QShortcut(QKeySequence(QStringLiteral("Alt+Space")), &window);
    connect(windowMenuKey, &QShortcut::activated, this,
            [this] { ShowWindowMenu(FWindow.mapToGlobal(QPoint(0, 0))); });
    actions.Bind("actCustomizeToolBar", [this](QAction*) { Customize(); });
}

QString TToolbars::FileBeside(const QString& name) const
{
    // Example: with the options file at dir/opt.ini, FileBeside("Toolbar.ini") gives
    // dir/Toolbar.ini.
    return QFileInfo(FWindow.Option().FileName).absolutePath() + QLatin1Char('/') + name;
}

void TToolbars::LoadLayout()
{
    FLayout = TToolbarLayout::Load(FileBeside(QStringLiteral("Toolbar.ini")));
}

void TToolbars::Build()
{
    FMenuBar = FixedToolBar("MenuBar", FDock);
    FTexts.Add([this] { FMenuBar->setWindowTitle(Tr("frmMain.tbMenuBar.Caption")); });
    auto* menus = new QMenuBar(FMenuBar);
    menus->setNativeMenuBar(false);
    FMenuBar->addWidget(menus);
    // Takes the action names in order, where a null entry stands for a separator; each menu
    // refreshes the actions' state through UpdateActions just before it opens.
    const auto addMenu = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name)
                menu->addAction(FActions[name]);
            else
                menu->addSeparator();
        }
        connect(menu, &QMenu::aboutToShow, &FWindow, &TfrmMain::UpdateActions);
    };

    QMenu* file = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuFile.Caption");
    addMenu(file, {"actOpen", nullptr, "actOpenCurDir", "actShowProperty", "actRename", nullptr, "actExit"});

    QMenu* operate = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuOperate.Caption");
    // The programs submenu is left empty and gets the same refresh on opening, since addMenu is
    // never called on it.
    FProgramsMenu = FTexts.Title(operate->addMenu(QString()), "frmMain.mnuPrograms.Caption");
    connect(FProgramsMenu, &QMenu::aboutToShow, &FWindow, &TfrmMain::UpdateActions);
    addMenu(operate, {"actSetWallPaper", "actCopyPicture", nullptr, "actDelete", "actCopyFile", "actMoveFile",
                      "actUndo", nullptr, "actRotateRight", "actRotateLeft"});

    QMenu* view = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuView.Caption");
    addMenu(view, {"ActSlideShow", "actPauseSlideShow", nullptr});
    QMenu* sort = FTexts.Title(view->addMenu(QString()), "frmMain.mnuSort.Caption");
    addMenu(sort, {"actSortName", "actSortSize", "actSortDate", "actSortRandom", nullptr, "actSortAscend",
                   "actNaturalOrder"});
    addMenu(view, {nullptr, "actNextPage", "actPrevPage"});
    addMenu(view, {nullptr, "actZoomIn", "actZoomOut", nullptr, "actShowWindowSize", "actShowActualSize", nullptr,
                   "actShowOverview", "actInfoOverlay", "actFullScreen", nullptr, "actShowTop", "actRefresh"});
    addMenu(view, {nullptr, "actThumbStrip", "actThumbGrid"});

    QMenu* settings = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuSettings.Caption");
    addMenu(settings, {"actCustomizeToolBar", nullptr});
    // Filled once the settings say which language is in use.
    FLanguageMenu = FTexts.Title(settings->addMenu(QString()), "frmMain.mnuLanguage.Caption");
    addMenu(settings, {nullptr, "actShowOption"});

    QMenu* help = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuHelp.Caption");
    addMenu(help, {"actShowAbout"});

    FToolBar = FixedToolBar("ToolBar", FDock);
    FTexts.Add([this] { FToolBar->setWindowTitle(Tr("frmMain.tbToolBar.Caption")); });
    Fill(TToolbarLayout::Default().Items);  // the stored layout follows with the settings

    FPositionToolBar = FixedToolBar("PositionToolBar", FDock);
    FTexts.Add([this] { FPositionToolBar->setWindowTitle(Tr("frmMain.tbPositionBar.Caption")); });
    FPosBar = new QSlider(Qt::Horizontal, FPositionToolBar);
    FPosBar->setObjectName(QStringLiteral("PosBar"));
    FPosBar->setFixedSize(121, 19);
    // Arrow keys belong to the window's commands, not to the bar.
    FPosBar->setFocusPolicy(Qt::NoFocus);
    // The range stays 0..0 until it is set from elsewhere.
    FPosBar->setRange(0, 0);
    FPositionToolBar->addWidget(FPosBar);
    connect(FPosBar, &QSlider::sliderReleased, &FWindow, &TfrmMain::PosBarEndTrack);
    // A click on the channel moves by a page; the move ends with the click.
    connect(FPosBar, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            QTimer::singleShot(0, &FWindow, &TfrmMain::PosBarEndTrack);
    });

    // This is the QVBoxLayout made in the constructor.
    auto* layout = static_cast<QVBoxLayout*>(FDock->layout());
    layout->addWidget(FMenuBar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(FToolBar);
    row->addWidget(FPositionToolBar);
    row->addStretch();
    layout->addLayout(row);

    ApplyLayout();  // shows each bar now, also in a dock already on screen
}

bool TToolbars::ReserveForFirstFrame(TMainClient* client)
{
    // A hidden dock takes no height, so 0 is known at once without the cache.
    if (FDock->isHidden()) {
        client->ReserveDockHeight(0);
        return true;
    }
    const std::optional<int> height =
        DockHeightCache::Read(FileBeside(QStringLiteral("DockHeight.cache")), DockSignature());
    // No height is stored for this signature, so the caller must build the bars and measure.
    if (!height)
        return false;
    client->ReserveDockHeight(*height);
    return true;
}

void TToolbars::RememberHeight()
{
    // Stores the height under DockSignature(), the same key ReserveForFirstFrame reads with.
    DockHeightCache::Write(FileBeside(QStringLiteral("DockHeight.cache")), DockSignature(),
                           FDock->sizeHint().height());
}

// What the dock's height depends on besides the font, which is fixed.
QString TToolbars::DockSignature() const
{
    const QFont font = FWindow.font();
    // Fields are joined with '|'. The bars' visibility is packed into bits (menu bar 1, toolbar 2,
    // position bar 4), so with only the menu bar and the position bar shown the field is 5.
    return QStringList{QString::fromLatin1(qVersion()), FWindow.style()->name(), QString::number(Lang::CurrentId()),
                       font.family(), QString::number(font.pixelSize()),
                       QString::number(FWindow.devicePixelRatioF()), FLayout.Items.join(QLatin1Char(',')),
                       QString::number(int(FLayout.MenuBarVisible) | int(FLayout.ToolBarVisible) << 1
                                       | int(FLayout.PositionBarVisible) << 2)}
        .join(QLatin1Char('|'));
}

void TToolbars::ShowWindowMenu(const QPoint& at)
{
    // The menu lives on the stack and exec blocks until it closes, so its actions and their
    // connections end with it.
    QMenu menu(&FWindow);
    menu.addAction(FActions["actCustomizeToolBar"]);
    menu.addSeparator();
    const std::pair<const char*, int> items[] = {
        {"MN_SHOWMENU", ShowMenu},
        {"MN_SHOWTOOLBAR", ShowToolBar},
        {"MN_SHOWPOSITIONBAR", ShowPositionBar},
    };
    // The command is copied into the lambda because a structured binding cannot be captured by
    // name before C++20.
    for (const auto& [text, command] : items) {
        connect(menu.addAction(Tr(text)), &QAction::triggered, this,
                [this, command = command] { WindowMenuCommand(command); });
    }
    menu.exec(at);
}

void TToolbars::WindowMenuCommand(int command)
{
    // Any other number gives null, and so does a bar that is not built yet.
    QToolBar* bar = command == ShowMenu          ? FMenuBar
                  : command == ShowToolBar       ? FToolBar
                  : command == ShowPositionBar   ? FPositionToolBar
                                                 : nullptr;
    if (!bar)
        return;  // also before the bars are built
    // A hidden dock hides its bars too, so both the bar and the dock are shown, and the menu
    // toggle is checked to match.
    bar->show();
    FDock->show();
    FActions["actToggleMenu"]->setChecked(true);
}

void TToolbars::Fill(const QStringList& items)
{
    // clear() removes every button and separator before the list is laid out again.
    FToolBar->clear();
    for (const QString& name : items) {
        if (name == TToolbarLayout::Separator) {
            FToolBar->addSeparator();
            continue;
        }
        // A name with no action is skipped without notice.
        QAction* action = FActions.Find(name);
        if (!action)
            continue;
        FActions.LoadIcon(action);
        FToolBar->addAction(action);
        FToolBar->widgetForAction(action)->installEventFilter(this);  // hints stay six seconds
    }
}

bool TToolbars::eventFilter(QObject* watched, QEvent* event)
{
    // Button hints stay on screen for six seconds.
    if (event->type() == QEvent::ToolTip && watched->parent() == FToolBar) {
        // Only widgets whose parent is the toolbar are handled; returning true keeps the default
        // hint from showing as well.
        auto* button = static_cast<QWidget*>(watched);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), button->toolTip(), button, {},
                           HintHidePause);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The layout of Toolbar.ini: the toolbar's buttons and the bars shown.
void TToolbars::ApplyLayout()
{
    // The buttons are rebuilt every time, so a layout from the dialog fully replaces the old one.
    Fill(FLayout.Items);
    FMenuBar->setVisible(FLayout.MenuBarVisible);
    FToolBar->setVisible(FLayout.ToolBarVisible);
    FPositionToolBar->setVisible(FLayout.PositionBarVisible);
}

void TToolbars::TakeVisibility()
{
    // isHidden reflects only an explicit hide, so the values hold even while the dock or the
    // window is hidden, where isVisible would report every bar as hidden.
    FLayout.MenuBarVisible = !FMenuBar->isHidden();
    FLayout.ToolBarVisible = !FToolBar->isHidden();
    FLayout.PositionBarVisible = !FPositionToolBar->isHidden();
}

void TToolbars::SaveLayout()
{
    if (Built())  // a window closed before its bars were built keeps the stored layout
        TakeVisibility();
    // Exceptions from Save are caught and logged here, so the caller never sees them.
    try {
        FLayout.Save(FileBeside(QStringLiteral("Toolbar.ini")));
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "toolbar layout not saved:" << error.what();
    }
}

void TToolbars::Customize()
{
    // Visibility is taken first, so the dialog's check boxes show the bars as they are now,
    // including any brought back from the window menu.
    TakeVisibility();
    // The dialog looks up captions and icons through FActions.Find; a name without an action is
    // shown as its bare name.
    TfrmCustomizeToolBar dialog(FLayout, [this](const QString& name) { return FActions.Find(name); }, &FWindow);
    // Cancel leaves FLayout and the bars untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    FLayout = dialog.Layout();
    ApplyLayout();
}
