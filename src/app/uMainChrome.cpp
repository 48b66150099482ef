// The main window's chrome: the dock with the menu bar, the toolbar and the
// position bar, the window menu and the programs submenu.

#include "app/uMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/TMainClient.h"
#include "app/TfrmCustomizeToolBar.h"
#include "platform/Lang.h"
#include "settings/DockHeightCache.h"
#include "settings/uOption.h"

namespace {

QToolBar* FixedToolBar(const char* name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

} // namespace

// The dock itself, empty: its bars follow in BuildBars.
void TfrmMain::BuildDock()
{
    FDock = new QWidget;
    FDock->setObjectName(QStringLiteral("MenuDock"));
    auto* layout = new QVBoxLayout(FDock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The dock's own menu, which also stands in for the system menu's
    // entries that bring back a hidden bar together with the dock; Alt+Space
    // opens it too.
    FDock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FDock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowWindowMenu(FDock->mapToGlobal(at)); });
    auto* windowMenuKey = new QShortcut(QKeySequence(QStringLiteral("Alt+Space")), this);
    connect(windowMenuKey, &QShortcut::activated, this,
            [this] { ShowWindowMenu(mapToGlobal(QPoint(0, 0))); });
}

// The menu bar, the toolbar and the position bar in the dock, with the
// language and programs submenus and the stored toolbar layout.
void TfrmMain::BuildBars()
{
    FMenuBar = FixedToolBar("MenuBar", FDock);
    FTexts.Add([this] { FMenuBar->setWindowTitle(Tr("frmMain.tbMenuBar.Caption")); });
    auto* menus = new QMenuBar(FMenuBar);
    menus->setNativeMenuBar(false);
    FMenuBar->addWidget(menus);
    const auto addMenu = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name)
                menu->addAction(Act(name));
            else
                menu->addSeparator();
        }
        connect(menu, &QMenu::aboutToShow, this, &TfrmMain::UpdateActions);
    };

    QMenu* file = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuFile.Caption");
    addMenu(file, {"actOpen", nullptr, "actOpenCurDir", "actShowProperty", nullptr, "actExit"});

    QMenu* operate = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuOperate.Caption");
    FProgramsMenu = FTexts.Title(operate->addMenu(QString()), "frmMain.mnuPrograms.Caption");
    connect(FProgramsMenu, &QMenu::aboutToShow, this, &TfrmMain::UpdateActions);
    addMenu(operate, {"actSetWallPaper", nullptr, "actDelete", "actCopyFile", "actMoveFile", "actUndo", nullptr,
                      "actRotateRight", "actRotateLeft"});

    QMenu* view = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuView.Caption");
    addMenu(view, {"ActSlideShow", "actPauseSlideShow", nullptr});
    QMenu* sort = FTexts.Title(view->addMenu(QString()), "frmMain.mnuSort.Caption");
    addMenu(sort, {"actSortName", "actSortSize", "actSortDate", "actSortRandom", nullptr, "actSortAscend"});
    addMenu(view, {nullptr, "actZoomIn", "actZoomOut", nullptr, "actShowWindowSize", "actShowActualSize",
                   nullptr, "actShowOverview", "actFullScreen", nullptr, "actShowTop", "actRefresh"});

    QMenu* settings = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuSettings.Caption");
    addMenu(settings, {"actCustomizeToolBar", nullptr});
    // Filled once the settings say which language is in use.
    FLanguageMenu = FTexts.Title(settings->addMenu(QString()), "frmMain.mnuLanguage.Caption");
    addMenu(settings, {nullptr, "actShowOption"});

    QMenu* help = FTexts.Title(menus->addMenu(QString()), "frmMain.mnuHelp.Caption");
    addMenu(help, {"actShowAbout"});

    FToolBar = FixedToolBar("ToolBar", FDock);
    FTexts.Add([this] { FToolBar->setWindowTitle(Tr("frmMain.tbToolBar.Caption")); });
    FillToolBar(TToolbarLayout::Default().Items);  // the stored layout follows with the settings

    FPositionToolBar = FixedToolBar("PositionToolBar", FDock);
    FTexts.Add([this] { FPositionToolBar->setWindowTitle(Tr("frmMain.tbPositionBar.Caption")); });
    FPosBar = new QSlider(Qt::Horizontal, FPositionToolBar);
    FPosBar->setObjectName(QStringLiteral("PosBar"));
    FPosBar->setFixedSize(121, 19);
    // Arrow keys belong to the window's commands, not to the bar.
    FPosBar->setFocusPolicy(Qt::NoFocus);
    FPosBar->setRange(0, 0);
    FPositionToolBar->addWidget(FPosBar);
    connect(FPosBar, &QSlider::sliderReleased, this, &TfrmMain::PosBarEndTrack);
    // A click on the channel moves by a page; the move ends with the click.
    connect(FPosBar, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            QTimer::singleShot(0, this, &TfrmMain::PosBarEndTrack);
    });

    auto* layout = static_cast<QVBoxLayout*>(FDock->layout());
    layout->addWidget(FMenuBar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(FToolBar);
    row->addWidget(FPositionToolBar);
    row->addStretch();
    layout->addLayout(row);

    BuildLanguageMenu();
    ApplyToolbarLayout();  // shows each bar now, also in a dock already on screen
}

// Reserves the dock's height for the first frame when it is known without
// building the bars; false when they must be built first.
bool TfrmMain::ReserveDockForFirstFrame()
{
    if (FDock->isHidden()) {
        FClient->ReserveDockHeight(0);
        return true;
    }
    const std::optional<int> height = DockHeightCache::Read(DockHeightFile(), DockSignature());
    if (!height)
        return false;
    FClient->ReserveDockHeight(*height);
    return true;
}

// What the dock's height depends on besides the font, which is fixed.
QString TfrmMain::DockSignature() const
{
    return QStringList{QString::fromLatin1(qVersion()), style()->name(), QString::number(Lang::CurrentId()),
                       font().family(), QString::number(font().pixelSize()),
                       QString::number(devicePixelRatioF()), FToolbarLayout.Items.join(QLatin1Char(',')),
                       QString::number(int(FToolbarLayout.MenuBarVisible) | int(FToolbarLayout.ToolBarVisible) << 1
                                       | int(FToolbarLayout.PositionBarVisible) << 2)}
        .join(QLatin1Char('|'));
}

QString TfrmMain::DockHeightFile() const
{
    return QFileInfo(FOption->FileName).absolutePath() + QStringLiteral("/DockHeight.cache");
}

void TfrmMain::ShowWindowMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(Act("actCustomizeToolBar"));
    menu.addSeparator();
    const std::pair<const char*, int> items[] = {
        {"MN_SHOWMENU", WindowMenuShowMenu},
        {"MN_SHOWTOOLBAR", WindowMenuShowToolBar},
        {"MN_SHOWPOSITIONBAR", WindowMenuShowPositionBar},
    };
    for (const auto& [text, command] : items) {
        connect(menu.addAction(Tr(text)), &QAction::triggered, this,
                [this, command = command] { WindowMenuCommand(command); });
    }
    menu.exec(at);
}

void TfrmMain::WindowMenuCommand(int command)
{
    QToolBar* bar = command == WindowMenuShowMenu  ? FMenuBar
                  : command == WindowMenuShowToolBar ? FToolBar
                  : command == WindowMenuShowPositionBar ? FPositionToolBar
                                                          : nullptr;
    if (!bar)
        return;  // also before the bars are built
    bar->show();
    FDock->show();
    Act("actToggleMenu")->setChecked(true);
}

void TfrmMain::BuildProgramsMenu()
{
    if (!FProgramsMenu)
        return;  // built with the bars
    FProgramsMenu->clear();
    for (int i = 0; i < int(FOption->Programs.size()); ++i) {
        const TProgramRec& program = FOption->Programs[size_t(i)];
        if (!program.Registered())
            continue;
        QAction* action = Act(QStringLiteral("actExecute%1").arg(i + 1).toLatin1().constData());
        action->setText(program.Name);
        FProgramsMenu->addAction(action);
    }
    FProgramsMenu->addSeparator();
    FProgramsMenu->addAction(Act("actShowRegProgDlg"));
}

// One radio item per language: the built-in Japanese and every language
// file of the program's folder and of the installed data folders.
void TfrmMain::BuildLanguageMenu()
{
    FLanguageMenu->clear();
    auto* group = new QActionGroup(FLanguageMenu);
    for (const TLanguageInfo& language : FLanguages) {
        QAction* item = FLanguageMenu->addAction(language.Name);
        item->setData(language.Id);
        item->setCheckable(true);
        item->setChecked(language.Id == Lang::CurrentId());
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, id = language.Id] { SelectLanguage(id); });
    }
}

void TfrmMain::SelectLanguage(int id)
{
    Lang::Select(id, FLanguages);
    if (!FLanguageMenu)
        return;
    for (QAction* item : FLanguageMenu->actions())
        item->setChecked(item->data().toInt() == Lang::CurrentId());
}

// Texts that are not bound one by one: the commands, whose captions the
// programs submenu overrides with the programs' names, and the caption.
void TfrmMain::Retranslate()
{
    FActions->Retranslate();
    BuildProgramsMenu();
    UpdateCaption();
}

// Language files lie in the program's folder (beside the settings file),
// beside the executable, and in the installed data folders.
QStringList TfrmMain::LanguageFolders() const
{
    QStringList folders{QFileInfo(FOption->FileName).absolutePath()};
    const QString executable = QCoreApplication::applicationDirPath();
    if (!folders.contains(executable))
        folders << executable;
    folders << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("zorvin/lang"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

void TfrmMain::FillToolBar(const QStringList& items)
{
    FToolBar->clear();
    for (const QString& name : items) {
        if (name == TToolbarLayout::Separator) {
            FToolBar->addSeparator();
            continue;
        }
        QAction* action = FActions->Find(name);
        if (!action)
            continue;
        FActions->LoadIcon(action);
        FToolBar->addAction(action);
        FToolBar->widgetForAction(action)->installEventFilter(this);  // hints stay six seconds
    }
}

// The layout of Toolbar.ini: the toolbar's buttons and the bars shown.
void TfrmMain::ApplyToolbarLayout()
{
    FillToolBar(FToolbarLayout.Items);
    FMenuBar->setVisible(FToolbarLayout.MenuBarVisible);
    FToolBar->setVisible(FToolbarLayout.ToolBarVisible);
    FPositionToolBar->setVisible(FToolbarLayout.PositionBarVisible);
}

QString TfrmMain::ToolbarFile() const
{
    return QFileInfo(FOption->FileName).absolutePath() + QStringLiteral("/Toolbar.ini");
}

void TfrmMain::actCustomizeToolBarExecute(QAction*)
{
    FToolbarLayout.MenuBarVisible = !FMenuBar->isHidden();
    FToolbarLayout.ToolBarVisible = !FToolBar->isHidden();
    FToolbarLayout.PositionBarVisible = !FPositionToolBar->isHidden();
    TfrmCustomizeToolBar dialog(FToolbarLayout, [this](const QString& name) { return FActions->Find(name); }, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FToolbarLayout = dialog.Layout();
    ApplyToolbarLayout();
}
