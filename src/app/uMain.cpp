#include "app/uMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "app/CaptionFormat.h"
#include "app/LanguageMenu.h"
#include "app/OpenCommands.h"
#include "app/OptionCommands.h"
#include "app/OverviewHost.h"
#include "app/QtTranslations.h"
#include "app/ExternalPrograms.h"
#include "app/FileCommands.h"
#include "app/FullScreen.h"
#include "app/SlideShowPlayer.h"
#include "app/StartUp.h"
#include "app/TImageArea.h"
#include "app/CopyPictureCommand.h"
#include "app/InfoOverlayHost.h"
#include "app/TMainClient.h"
#include "app/TMainInput.h"
#include "app/TerminationSignals.h"
#include "app/Toolbars.h"
#include "app/ThumbnailHost.h"
#include "app/ViewCommands.h"
#include "app/WallpaperCommand.h"
#include "display/PageTexts.h"
#include "display/TInfoMessage.h"
#include "decode/HeadStartDecode.h"
#include "decode/PluginLoad.h"
#include "display/uZorvinView.h"
#include "display/ui/uOverviewWin.h"
#include "platform/ProgramFolder.h"
#include "platform/TProfileFile.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"
#include "shellops/ui/BrowseFolder.h"
#include "shellops/ui/uMoveDlg.h"
#include "shellops/ui/TfrmRename.h"
#include "platform/NativePath.h"
#include "platform/ColorRef.h"

namespace {

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// The same in the screen's own pixels, which pictures are reduced to: a
// JPEG decoded at a fraction of a screen of twice the density would be
// enlarged again on the way to it.
QSize PrimaryScreenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize();
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : TfrmMain(ProgramFolder::FilePath(QStringLiteral("Zorvin.ini")), parent)
{
}

TfrmMain::TfrmMain(const QString& settingsFile, QWidget* parent)
    : TfrmMain(TProfileFile(settingsFile), parent)
{
}

TfrmMain::TfrmMain(const TProfileFile& settings, QWidget* parent)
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

    AskYesNo = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ChooseFolder = [this](const QString& prompt, QString& folder) {
        return BrowseFolder(this, prompt, QString(), folder);
    };
    ChooseConflict = [this](const QString& name, bool folder) { return TfrmMove::Ask(this, name, folder); };
    AskNewName = [this](const QString& name, const std::function<QString(const QString&)>& rename) {
        return TfrmRename::Ask(this, name, rename);
    };

    FActions = std::make_unique<TMainActions>(this);
    FArea = new TImageArea;
    FArea->setMouseTracking(true);
    FArea->installEventFilter(this);
    FBars = std::make_unique<TToolbars>(*this, *FActions);
    FDock = FBars->Dock();
    FInput = std::make_unique<TMainInput>(this, FArea);
    FClient = new TMainClient(FDock, FArea, this);
    setCentralWidget(FClient);
    resize(DefaultClientWidth, DefaultClientHeight);
    setMinimumSize(SmallestWidth, SmallestHeight);

    FFullScreen = std::make_unique<TFullScreen>(*this, *FActions, FClient, FDock, FArea);
    FOverviewHost = std::make_unique<TOverviewHost>(*this, *FActions, FArea);
    FPrograms = std::make_unique<TExternalPrograms>(*this, *FActions);
    FWallpaper = std::make_unique<TWallpaperCommand>(*this, *FActions);
    FFileCommands = std::make_unique<TFileCommands>(*this, *FActions, FArea);
    FViewCommands = std::make_unique<TViewCommands>(*this, *FActions);
    FOpenCommands = std::make_unique<TOpenCommands>(*this, *FActions);
    FSlideShow = std::make_unique<TSlideShowPlayer>(*this, *FActions);
    FThumbnails = std::make_unique<TThumbnailHost>(*this, *FActions, FClient);
    FCopyPicture = std::make_unique<TCopyPictureCommand>(*this, *FActions);
    FInfoOverlay = std::make_unique<TInfoOverlayHost>(*this, *FActions, FArea, FDock, FClient);
    BindCommands();

    FOption = std::make_unique<TOption>(settings.FileName(), PrimaryScreenSize());
    FOption->LoadWindowPlacement(*this, settings);
    FOption->Load(settings);
    FStartUp = std::make_unique<TStartUp>(*this, *FActions, *FBars, FClient, PrimaryScreenPixels());
    FOptionCommands = std::make_unique<TOptionCommands>(*this, *FActions, *FStartUp, FArea);
    FArea->SetBackColor(QColor(ColorRef::ToRgb(uint32_t(FOption->BackColor))));
    FDock->setVisible(FOption->MenuVisible);
    // The language: the one the settings name when its file is found, else
    // the built-in Japanese.
    // The commands took their texts when they were made, so the window
    // listens before the switch.
    FLanguage = std::make_unique<TLanguageMenu>(QFileInfo(FOption->FileName).absolutePath(),
                                                [this] { Retranslate(); });
    FLanguage->Select(FOption->Language);
    FollowLanguageWithQtTexts();
    FBars->LoadLayout();
    // The bars come after the first frame when their height is known from
    // an earlier start (or the dock is hidden): the picture is then drawn
    // where it stays, without the menus, the toolbars and the fonts.
    if (!FBars->ReserveForFirstFrame(FClient))
        BuildBars();
    UpdateActions();
}

void TfrmMain::SetStartPath(const QString& path)
{
    FStartUp->SetStartPath(path);
}

void TfrmMain::SetHeadStart(std::shared_ptr<THeadStartDecode> head)
{
    FStartUp->SetHeadStart(std::move(head));
}

void TfrmMain::SetPluginLoad(std::unique_ptr<TPluginLoad> load)
{
    FStartUp->SetPluginLoad(std::move(load));
}

const TPluginExtensions* TfrmMain::SusieExtensions() const
{
    return FStartUp->SusieExtensions();
}

TDecodeParams TfrmMain::DecodeParams() const
{
    return *FStartUp->DecodeParams().Current();
}

TfrmMain::~TfrmMain()
{
    FLanguage.reset();  // no retranslation while the window goes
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
    FStartUp->FirstShow();
}

void TfrmMain::CreateView(TDecodeFunc decode, TPreviewFunc preview)
{
    FView = std::make_unique<TZorvinView>(FArea);
    FView->OnGetArea = [this](TZorvinView*, TViewArea& area) {
        area.Top = 0;
        area.Left = 0;
        area.Right = FArea->Picture().width();
        area.Bottom = FArea->Picture().height();
        area.Height = area.Bottom - area.Top + 1;
        area.Width = area.Right - area.Left + 1;
    };
    FView->OnPainted = [this](TZorvinView*) {
        if (FStartUp->Starting())
            return;  // the early picture: no list, no caption yet
        // A picture that went (the file gone, the list emptied) takes the
        // information box with it.
        if (!FView->HasImage())
            FInfoOverlay->Follow();
        UpdateCaption();
        UpdateActions();
        FOverviewHost->ViewMoved();
        FStartUp->IconsAfterNextPaint();
        // The list's background work (the dates taken) waits for the
        // picture on screen, after whatever else waits for this paint.
        FArea->AfterNextPaint = [this, before = std::move(FArea->AfterNextPaint)] {
            if (before)
                before();
            FView->PictureOnScreen();
        };
    };
    FView->OnImageChanged = [this](TZorvinView*) { ImageChanged(); };
    FView->OnListChanged = [this](TZorvinView*) {
        UpdatePositionBar();
        UpdateCaption();
        FThumbnails->ListChanged();
        FInfoOverlay->Follow();
    };
    FView->OnFileRewritten = [this](TZorvinView*, const QString& path) { FThumbnails->FileRewritten(path); };
    FView->OnOpening = [this](TZorvinView*, const QString& path) {
        setWindowTitle(CaptionFormat::VisibleControls(Tr("MSG_OPENING").arg(NativePath::ForDisplay(path))));
        FOverviewHost->Opening();
        FThumbnails->Opening();
    };
    FView->OnError = [this](TZorvinView*, const QString& path, const QString& key) {
        if (key == QLatin1String(TZorvinView::FileNotSupported))
            ShowWarning(Tr("MSG_NOT_SUPPORTED").arg(NativePath::ForDisplay(path)), Tr("MSG_READ_ERROR"));
    };
    FView->OnMessageChanged = [this](TZorvinView*, const QString& text) {
        FArea->setAccessibleDescription(text);
        if (!FView->HasImage())
            FInfoOverlay->Follow();  // a file that could not be shown
    };
    FView->OnLoading = [this](TZorvinView*, const QString& name) {
        FThumbnails->Opening();
        if (!FOption->ShowLoading || name.isEmpty())
            return;
        TInfoMessage message(&FArea->Picture(), uint32_t(FOption->BackColor), font());
        message.Right = FArea->Picture().width();
        message.Bottom = FArea->Picture().height();
        message.Scale = FArea->PixelRatio();
        FArea->Changed(message.DrawMessage(Tr("MSG_LOADING").arg(NativePath::ForDisplay(name))));
    };
    FView->Init(FOption.get(), *FStartUp->DecodeParams().Current(), {}, std::move(decode), std::move(preview));
    FArea->OnResized = [this] { FView->RefreshView(true); };
    FThumbnails->ApplySettings();
}

QWidget* TfrmMain::MenuDock() const
{
    return FDock;
}

QSlider* TfrmMain::PosBar() const
{
    return FBars->PosBar();
}

QMenu* TfrmMain::ProgramsMenu() const
{
    return FBars->ProgramsMenu();
}

QToolBar* TfrmMain::ToolBar() const
{
    return FBars->ToolBar();
}

void TfrmMain::BuildBars()
{
    FBars->Build();
    FLanguage->Fill(FBars->LanguageMenu());
}

void TfrmMain::BuildProgramsMenu()
{
    if (QMenu* menu = FBars->ProgramsMenu())  // built with the bars
        FPrograms->FillMenu(menu);
}

// Texts that are not bound one by one: the commands, whose captions the
// programs submenu overrides with the programs' names, and the caption.
void TfrmMain::Retranslate()
{
    FActions->Retranslate();
    BuildProgramsMenu();
    UpdateCaption();
}

TfrmOverview* TfrmMain::Overview() const
{
    return FOverviewHost->Window();
}

bool TfrmMain::ThumbnailGridShown() const
{
    return FThumbnails && FThumbnails->GridShown();
}

bool TfrmMain::InFullScreen() const
{
    return FFullScreen->Active();
}

void TfrmMain::ToggleFullScreen()
{
    FFullScreen->Toggle();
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
    FOverviewHost->ImageChanged();
    FThumbnails->ImageChanged();
    FInfoOverlay->Follow();
    UpdateActions();
}

void TfrmMain::UpdatePositionBar()
{
    QSlider* bar = FBars->PosBar();
    if (!bar)
        return;
    bar->setMaximum(std::max(0, FView->ImageCount() - 1));
    bar->setValue(FView->ImageIndex());
    bar->setToolTip(PageHintText(FView->Pages()));  // empty for a picture that is no document
}

// The bar is the user's way back into the list, also when the view shows
// nothing (a file that failed to decode, a position cleared by a rescan).
void TfrmMain::PosBarEndTrack()
{
    if (FView && FView->ImageCount() > 0)
        FView->GoToIndex(FBars->PosBar()->value());
}

void TfrmMain::ListShrank()
{
    if (FView->HasImage())
        UpdatePositionBar();
    UpdateCaption();
}

const TUndoList& TfrmMain::UndoList() const
{
    return FFileCommands->Undo();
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
    const QSize size = FView->KnownImageSize();
    values.Width = size.isValid() ? size.width() : -1;
    values.Height = size.isValid() ? size.height() : -1;
    setWindowTitle(CaptionFormat::Build(FOption->CaptionFormat, values));
}

void TfrmMain::UpdateActions()
{
    FActions->Update(FView && FView->HasImage(), InFullScreen());
    Act("actUndo")->setEnabled(!FFileCommands->Undo().IsEmpty());
}

void TfrmMain::RunAction(QAction* action, const TActionHandler& handler)
{
    // The rule is run again: the state may have changed since the last update.
    if (!FActions->Allowed(action, FView && FView->HasImage(), InFullScreen())) {
        action->setEnabled(false);
        return;
    }
    if (handler)
        handler(action);
    UpdateActions();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FArea && event->type() == QEvent::MouseMove && FFullScreen)
        FFullScreen->CursorMoved();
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
    FSlideShow->Stop();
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
    FFullScreen->StopTimers();
    // A show running at exit puts back what it replaced first, so that the
    // settings file keeps the user's own enlarge setting and order, and the
    // placement saved is the window's, not the full screen's.
    FSlideShow->Stop();
    setAcceptDrops(false);
    // An overview open at exit opens again at the next start.
    FOverviewHost->CloseForExit();
    // A window that was never shown has no view: the stored last file stays.
    if (FView)
        FOption->LastFile = FView->CurrentFolder() + FView->CurrentName();
    if (!InFullScreen())
        FOption->MenuVisible = !FDock->isHidden();
    FOption->SortAscend = Act("actSortAscend")->isChecked();
    FOption->Language = Lang::CurrentId();
    // A refused write of the layout costs only the bars' arrangement; one of
    // the settings file is told (SaveFailure), and the old file stays whole.
    // Closing in full screen keeps the placement saved on entering it.
    FBars->SaveLayout();
    try {
        FOption->Save();
        if (!InFullScreen())
            FOption->SaveWindowPlacement(*this);
    } catch (const EProfileWriteError& error) {
        FSaveFailure = Tr("MSG_CANNOT_WRITE").arg(NativePath::ForDisplay(error.Path()));
    } catch (const std::exception& error) {
        FSaveFailure = QString::fromLocal8Bit(error.what());
    }
}
