#include "app/uMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "app/CaptionFormat.h"
#include "app/QtTranslations.h"
#include "app/TImageArea.h"
#include "app/TMainClient.h"
#include "app/TMainInput.h"
#include "app/TerminationSignals.h"
#include "display/TInfoMessage.h"
#include "decode/HeadStartDecode.h"
#include "decode/PluginLoad.h"
#include "display/uZorvinView.h"
#include "display/ui/uOverviewWin.h"
#include "platform/ProgramFolder.h"
#include "platform/TProfileFile.h"
#include "settings/DockHeightCache.h"
#include "settings/uOption.h"
#include "platform/NativePath.h"

namespace {

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// A stored side that is empty, negative or absurd still gives a usable window.
int Side(int64_t from, int64_t to)
{
    return int(std::clamp<int64_t>(to - from, 1, QWIDGETSIZE_MAX));
}

constexpr int MouseCheckerInterval = 450;
constexpr int DelCurInterval = 1000;
constexpr int HintHidePause = 6000;  // ms
constexpr int IconDelayWithoutImage = 1000;  // ms

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : TfrmMain(ProgramFolder::FilePath(QStringLiteral("Zorvin.ini")), parent)
{
}

TfrmMain::TfrmMain(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QLatin1String(CaptionFormat::Product));
    setObjectName(QStringLiteral("frmMain"));
    // "MS Shell Dlg 2" at 12 pixels: a Japanese-capable face from Debian.
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    setFont(face);
    setAcceptDrops(true);
    // Modal to the window but without a nested event loop: a box raised
    // during the first showing comes before the application's loop runs,
    // where a blocking box would keep a termination signal from ending it.
    ShowWarning = [this](const QString& text, const QString& caption) {
        auto* box = new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    ShowError = [this](const QString& text, const QString& caption) {
        auto* box = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    ShowExitError = [this](const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
        box.exec();
    };

    ChooseOpenFile = [this](const QString& folder, const QStringList& filters) {
        return QFileDialog::getOpenFileName(this, QString(), folder, filters.join(QStringLiteral(";;")));
    };

    InitFileCommands();

    FActions = std::make_unique<TMainActions>(this);
    FArea = new TImageArea;
    FArea->setMouseTracking(true);
    FArea->installEventFilter(this);
    BuildDock();
    FInput = std::make_unique<TMainInput>(this, FArea);
    FClient = new TMainClient(FDock, FArea, this);
    setCentralWidget(FClient);
    resize(DefaultClientWidth, DefaultClientHeight);
    setMinimumSize(SmallestWidth, SmallestHeight);

    FMouseChecker = new QTimer(this);
    FMouseChecker->setInterval(MouseCheckerInterval);
    connect(FMouseChecker, &QTimer::timeout, this, &TfrmMain::MouseCheckerTimer);
    FDelCurTimer = new QTimer(this);
    FDelCurTimer->setInterval(DelCurInterval);
    connect(FDelCurTimer, &QTimer::timeout, this, &TfrmMain::DelCurTimerTimer);
    InitSlideShow();

    FOption = std::make_unique<TOption>(settingsFile, PrimaryScreenSize());
    FOption->LoadWindowPlacement(*this);
    FOption->Load();
    const uint32_t back = uint32_t(FOption->BackColor);
    FArea->SetBackColor(QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)));
    FDock->setVisible(FOption->MenuVisible);
    // The language: the one the settings name when its file is found, else
    // the built-in Japanese.
    // The commands took their texts when they were made, so the window
    // listens before the switch.
    FLanguageListener = Lang::OnChanged([this] { Retranslate(); });
    FLanguages = Lang::Scan(LanguageFolders());
    Lang::Select(FOption->Language, FLanguages);
    FollowLanguageWithQtTexts();
    FToolbarLayout = TToolbarLayout::Load(ToolbarFile());
    // The bars come after the first frame when their height is known from
    // an earlier start (or the dock is hidden): the picture is then drawn
    // where it stays, without the menus, the toolbars and the fonts.
    FSusieExtensions = std::make_unique<QStringList>();
    if (!ReserveDockForFirstFrame())
        BuildBars();
    UpdateActions();
}

void TfrmMain::SetPluginLoad(std::unique_ptr<TPluginLoad> load)
{
    FPluginLoad = std::move(load);
}

TfrmMain::~TfrmMain()
{
    Lang::RemoveOnChanged(FLanguageListener);
    SaveAtExit();
    FView.reset();  // stops the loader before the settings go
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FView)
        return;
    // Qt shows the window again after a change of its flags (stay on top),
    // so the work of the first showing is guarded by the view's existence.
    FormShow();
    CreateView();
    // The start file's picture, decoded ahead, is the first frame; the rest
    // of the start (bars, plug-ins, the folder's list, the caption) follows
    // it. Without one, the start finishes before the first frame.
    const QImage early = EarlyPicture();
    if (early.isNull()) {
        FinishStart(false);
        return;
    }
    FView->ShowEarlyPicture(early);
    FArea->AfterNextPaint = [this] { FinishStart(true); };
}

// The start file's picture when the head start decoded it for the window's
// settings and screen.
QImage TfrmMain::EarlyPicture() const
{
    if (!FHeadStart || FStartPath.isEmpty())
        return QImage();
    TDecodeParams params = DecodeParams();
    params.AutoRotate = FOption->AutoRotate;
    return FHeadStart->Peek(QFileInfo(FStartPath).absoluteFilePath(), params);
}

// What the loader's decodes need besides auto-rotation and the plug-ins;
// the head start's picture is taken only when these match its own.
TDecodeParams TfrmMain::DecodeParams() const
{
    TDecodeParams params;
    params.ScreenSize = PrimaryScreenSize();
    params.SusieExtensions = FSusieExtensions.get();
    params.BackColor = uint32_t(FOption->BackColor);
    return params;
}

// Everything of the start that the first frame does not show; framed when
// that frame is on screen already.
void TfrmMain::FinishStart(bool framed)
{
    FStarting = false;
    StartPluginLoad();  // while the bars are built
    if (!FMenuBar)
        BuildBars();
    BuildProgramsMenu();  // with the programs as the settings have them now
    if (framed) {
        // The bars arrive whole, with the menus' icons.
        FIconsLoaded = true;
        FActions->LoadIcons();
    }
    FClient->ReserveDockHeight(-1);
    DockHeightCache::Write(DockHeightFile(), DockSignature(), FDock->sizeHint().height());
    LoadPlugins();
    FHeadStart.reset();  // the loader holds it until the start file is taken
    const int order = FOption->SortOrder;
    static const char* const sorts[] = {"actSortName", "actSortSize", "actSortDate", "actSortRandom"};
    if (order >= 0 && order < 4)
        Act(sorts[order])->setChecked(true);
    Act("actSortAscend")->setChecked(FOption->SortAscend);
    if (FOption->StartFolder.isEmpty())
        FOption->StartFolder = ProgramFolder::Path();
    UpdateActions();
    ApplyKeyBindings();

    // The menus' icons come after the first picture is on screen; a window
    // that shows none gets them a moment after it appears.
    QTimer::singleShot(IconDelayWithoutImage, this, [this] {
        if (!FIconsLoaded) {
            FIconsLoaded = true;
            FActions->LoadIcons();
        }
    });
    if (!FStartPath.isEmpty())
        OpenPath(FStartPath, true);
    else if (FOption->OpenLastFile)
        OpenPath(FOption->LastFile, false);
}

void TfrmMain::FormShow()
{
    FMouseChecker->start();
    Act("actToggleMenu")->setChecked(FOption->MenuVisible);
    FDock->setVisible(FOption->MenuVisible);
}

// The view is made at the first showing, when the client area has its size.
void TfrmMain::CreateView()
{
    FView = std::make_unique<TZorvinView>(FArea);
    FView->OnGetArea = [this](TZorvinView*, TViewArea& area) {
        area.Top = 0;
        area.Left = 0;
        area.Right = FArea->width();
        area.Bottom = FArea->height();
        area.Height = area.Bottom - area.Top + 1;
        area.Width = area.Right - area.Left + 1;
    };
    FView->OnPainted = [this](TZorvinView*) {
        if (FStarting)
            return;  // the early picture: no list, no caption yet
        UpdateCaption();
        UpdateActions();
        if (FOverview)
            FOverview->UpdateRect();
        if (!FIconsLoaded) {
            FIconsLoaded = true;
            FArea->AfterNextPaint = [this] { FActions->LoadIcons(); };
        }
    };
    FView->OnImageChanged = [this](TZorvinView*) { ImageChanged(); };
    FView->OnListChanged = [this](TZorvinView*) {
        UpdatePositionBar();
        UpdateCaption();
    };
    FView->OnOpening = [this](TZorvinView*, const QString& path) {
        setWindowTitle(CaptionFormat::VisibleControls(Tr("MSG_OPENING").arg(NativePath::ForDisplay(path))));
        if (FOverview)
            FOverview->ClearPicture();
    };
    FView->OnError = [this](TZorvinView*, const QString& path, const QString& key) {
        if (key == QLatin1String(TZorvinView::FileNotSupported))
            ShowWarning(Tr("MSG_NOT_SUPPORTED").arg(NativePath::ForDisplay(path)), Tr("MSG_READ_ERROR"));
    };
    FView->OnMessageChanged = [this](TZorvinView*, const QString& text) { FArea->setAccessibleDescription(text); };
    FView->OnLoading = [this](TZorvinView*, const QString& name) {
        if (!FOption->ShowLoading || name.isEmpty())
            return;
        TInfoMessage message(&FArea->Picture(), uint32_t(FOption->BackColor), font());
        message.Right = FArea->width();
        message.Bottom = FArea->height();
        FArea->Changed(message.DrawMessage(Tr("MSG_LOADING").arg(NativePath::ForDisplay(name))));
    };
    // The plug-ins arrive before anything is opened (FinishStart): the loader
    // reads their extension list, filled in place, and the collection from
    // FPluginHandle at each decode.
    const TDecodeParams params = DecodeParams();
    // The loader's decodes as usual, except that the start file's picture is
    // taken from the head start when it matches.
    TDecodeFunc decode = [head = FHeadStart, plugins = FPluginHandle, params](
                             TBufImage* slot, const QString& path, bool autoRotate) {
        TDecodeParams q = params;
        q.AutoRotate = autoRotate;
        q.Plugins = plugins->load();
        if (!head || !head->Take(path, q, slot))
            LoadSlot(slot, path, q);
    };
    FView->Init(FOption.get(), params, {}, std::move(decode));
    FArea->OnResized = [this] { FView->RefreshView(true); };
}

// The plug-ins of SPIDir, or of the installed plug-in folder and the
// program's folder when SPIDir is empty, loaded on a thread of their own:
// started by the program's first lines when the first frame needs them, else
// at the start of FinishStart.
void TfrmMain::StartPluginLoad()
{
    if (!FPluginLoad)
        FPluginLoad = std::make_unique<TPluginLoad>(FOption->SPIDir, FOption->DisableSPIs,
                                                    QCoreApplication::applicationDirPath());
}

void TfrmMain::LoadPlugins()
{
    StartPluginLoad();
    // The load itself stays until the window goes: its thread may still be
    // decoding the start file for the loader.
    TLoadedPlugins loaded = FPluginLoad->Take();
    FSPIs = std::move(loaded.Plugins);
    *FSusieExtensions = std::move(*loaded.Extensions);
    FPluginHandle->store(FSPIs.get());
}

void TfrmMain::OpenPath(const QString& path, bool allowFolder)
{
    if (FView)
        FView->OpenPath(path, allowFolder);
}

void TfrmMain::ImageChanged()
{
    // Keys go to the window's commands, not to a control that kept focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != this)
        focused->clearFocus();
    UpdatePositionBar();
    if (FOption->ResetZoom)
        Act("actShowWindowSize")->setChecked(true);
    OverviewImageChanged();
    UpdateActions();
}

void TfrmMain::UpdatePositionBar()
{
    if (!FPosBar)
        return;
    FPosBar->setMaximum(std::max(0, FView->ImageCount() - 1));
    FPosBar->setValue(FView->ImageIndex());
}

// The bar is the user's way back into the list, also when the view shows
// nothing (a file that failed to decode, a position cleared by a rescan).
void TfrmMain::PosBarEndTrack()
{
    if (FView && FView->ImageCount() > 0)
        FView->GoToIndex(FPosBar->value());
}

void TfrmMain::UpdateCaption()
{
    if (!FView || !FView->HasImage()) {
        setWindowTitle(QLatin1String(CaptionFormat::Product));
        return;
    }
    TCaptionValues values;
    values.Folder = FView->CurrentFolder();
    values.Name = FView->CurrentName();
    values.Zoom = FView->Zoom();
    values.Index = FView->ImageIndex();
    values.Count = FView->ImageCount();
    values.Width = FView->ImageWidth();
    values.Height = FView->ImageHeight();
    setWindowTitle(CaptionFormat::Build(FOption->CaptionFormat, values));
}

void TfrmMain::UpdateActions()
{
    FActions->Update(FView && FView->HasImage(), FFullScreen);
    Act("actUndo")->setEnabled(!FUndo.IsEmpty());
}

void TfrmMain::RunAction(QAction* action, TActionHandler handler)
{
    // The rule is run again: the state may have changed since the last update.
    if (!FActions->Allowed(action, FView && FView->HasImage(), FFullScreen)) {
        action->setEnabled(false);
        return;
    }
    (this->*handler)(action);
    UpdateActions();
}

void TfrmMain::NextImage()
{
    if (!FView)
        return;
    if (!FView->IsAtEnd())
        FView->StepNext();
    else if (FOption->LoopList && FView->ImageCount() > 0)
        FView->GoToIndex(0);
}

void TfrmMain::PrevImage()
{
    if (!FView)
        return;
    const int index = FView->ImageIndex();
    if (index != 0 && index != -1)
        FView->StepPrev();
    else if (FOption->LoopList && FView->ImageCount() > 0)
        FView->GoToIndex(FView->ImageCount() - 1);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FArea && event->type() == QEvent::MouseMove)
        ShowCursorAgain();
    // Button hints stay on screen for six seconds.
    if (event->type() == QEvent::ToolTip && watched->parent() == FToolBar) {
        auto* button = static_cast<QWidget*>(watched);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), button->toolTip(), button, {},
                           HintHidePause);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- dropped files ---------------------------------------------------------

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first file counts.
    StopSlideShow();
    OpenPath(urls.first().toLocalFile(), true);
    activateWindow();
    raise();
}

// ---- exit ------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* event)
{
    const bool firstClose = !FSaved;
    SaveAtExit();
    // A termination signal may come with nobody left to answer the box; the
    // program names the failure on its error output then.
    if (firstClose && !FSaveFailure.isEmpty() && !TerminationRequested())
        ShowExitError(FSaveFailure, QLatin1String(CaptionFormat::Product));
    event->accept();
}

void TfrmMain::SaveAtExit()
{
    if (FSaved)
        return;
    FSaved = true;
    FDelCurTimer->stop();
    FMouseChecker->stop();
    // A show running at exit puts back what it replaced first, so that the
    // settings file keeps the user's own enlarge setting and order, and the
    // placement saved is the window's, not the full screen's.
    StopSlideShow();
    setAcceptDrops(false);
    // An overview open at exit opens again at the next start.
    if (FOverview) {
        CloseOverview();
        FOption->OverView.Active = true;
    }
    // A window that was never shown has no view: the stored last file stays.
    if (FView)
        FOption->LastFile = FView->CurrentFolder() + FView->CurrentName();
    if (!FFullScreen)
        FOption->MenuVisible = !FDock->isHidden();
    FOption->SortAscend = Act("actSortAscend")->isChecked();
    FOption->Language = Lang::CurrentId();
    // A refused write of the layout costs only the bars' arrangement; one of
    // the settings file is told (SaveFailure), and the old file stays whole.
    // Closing in full screen keeps the placement saved on entering it.
    if (FMenuBar) {  // a window closed before its bars were built keeps the stored layout
        FToolbarLayout.MenuBarVisible = !FMenuBar->isHidden();
        FToolbarLayout.ToolBarVisible = !FToolBar->isHidden();
        FToolbarLayout.PositionBarVisible = !FPositionToolBar->isHidden();
    }
    try {
        FToolbarLayout.Save(ToolbarFile());
    } catch (const std::exception&) {
    }
    try {
        FOption->Save();
        if (!FFullScreen)
            FOption->SaveWindowPlacement(*this);
    } catch (const EProfileWriteError& error) {
        FSaveFailure = Tr("MSG_CANNOT_WRITE").arg(NativePath::ForDisplay(error.Path()));
    } catch (const std::exception& error) {
        FSaveFailure = QString::fromLocal8Bit(error.what());
    }
}

// ---- placement -------------------------------------------------------------

TWindowPlacement TfrmMain::GetWindowPlacement() const
{
    QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (!normal.isValid())
        normal = geometry();
    TWindowPlacement placement;
    placement.NormalRect = TWindowRect { normal.x(), normal.y(), normal.x() + normal.width(),
        normal.y() + normal.height() };
    placement.Maximized = isMaximized();
    return placement;
}

void TfrmMain::SetWindowPlacement(const TWindowPlacement& placement)
{
    const TWindowRect& r = placement.NormalRect;
    const int left = std::clamp(r.Left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int top = std::clamp(r.Top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QRect wanted(left, top, Side(r.Left, r.Right), Side(r.Top, r.Bottom));
    // Nothing stored gives the current bounds back: leave the window where
    // the window manager puts it rather than pinning it there.
    if (wanted != CurrentBounds())
        setGeometry(wanted);
    if (placement.Maximized)
        setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect TfrmMain::CurrentBounds() const
{
    return geometry();
}

QList<QRect> TfrmMain::ScreenAreas() const
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

QSize TfrmMain::minimumSizeHint() const
{
    return QMainWindow::minimumSizeHint().expandedTo(QSize(SmallestWidth, SmallestHeight));
}
