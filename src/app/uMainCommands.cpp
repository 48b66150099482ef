// The main window's command handlers. Each runs only when its action's
// enabling rule allows it (TfrmMain::RunAction), so a handler that needs an
// image may take the view's image for granted.

#include "app/uMain.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>

#include <algorithm>

#include "app/TImageArea.h"
#include "app/uAbout.h"
#include "platform/ui/FileManagerBus.h"
#include "shellops/ui/uPropertiesDlg.h"
#include "display/uZorvinView.h"
#include "decode/SPIs.h"
#include "platform/DesktopOpen.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "settings/OpenDialogSetup.h"
#include "settings/uOption.h"
#include "settings/uUtils.h"
#include "settings/ui/TfrmOptionSusie.h"
#include "settings/ui/uOptionDlg.h"
#include "shellops/ui/uAssociateDlg.h"

void TfrmMain::actOpenExecute(QAction*)
{
    StopSlideShow();
    OpenDialogSetup::TStartFolderInputs in;
    in.CurrentFolder = FView ? FView->CurrentFolder() : QString();
    in.OpenLastFolder = FOption->OpenLastFolder;
    in.LastFile = FOption->LastFile;
    in.StartFolder = FOption->StartFolder;
    const QString folder = OpenDialogSetup::StartFolder(
        in, [](const QString& path) { return NativePath::KindOf(path) == NativePath::TKind::Folder; });
    const QStringList filters = OpenDialogSetup::Filters(FSusieExtensions ? *FSusieExtensions->Snapshot() : QStringList(),
                                                         Tr("OPEN_FILTER_READABLE"), Tr("OPEN_FILTER_ALL"));
    const QString path = ChooseOpenFile(folder, filters);
    if (!path.isEmpty())
        OpenPath(path, false);
}

namespace {

// Why xdg-open could not open a folder, in the language in use.
QString OpenFailureReason(const DesktopOpen::TResult& result)
{
    QString reason;
    switch (result.Failure) {
    case DesktopOpen::TFailure::NotFound:
        return Tr("MSG_NO_XDG_OPEN");
    case DesktopOpen::TFailure::NoHandler:
        reason = Tr("MSG_NO_FOLDER_HANDLER");
        break;
    case DesktopOpen::TFailure::Failed:
        reason = Tr("MSG_XDG_OPEN_FAILED").arg(result.ExitCode);
        break;
    }
    return result.Message.isEmpty() ? reason : reason + QLatin1Char('\n') + result.Message;
}

} // namespace

// The file manager shows the folder with the file selected; without one
// the folder opens through the desktop's handler, and an error box tells
// why when that fails too.
void TfrmMain::actOpenCurDirExecute(QAction*)
{
    const QString folder = FView->CurrentFolder();
    FileManagerBus::Call(QStringLiteral("ShowItems"), folder + FView->CurrentName(), this, [this, folder] {
        DesktopOpen::Open(folder, this, [this, folder](const DesktopOpen::TResult& result) {
            ShowError(Tr("MSG_OPEN_FOLDER_FAILED").arg(NativePath::ForDisplay(folder), OpenFailureReason(result)),
                      Tr("ERROR"));
        });
    });
}

// The file manager's properties window, else ours.
void TfrmMain::actShowPropertyExecute(QAction*)
{
    const QString path = FView->CurrentFolder() + FView->CurrentName();
    FileManagerBus::Call(QStringLiteral("ShowItemProperties"), path, this, [this, path] {
        auto* dialog = new TfrmProperties(path, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

// Commands whose work comes with later pieces of the program: they exist
// now with their captions and enabling rules, and do nothing yet.
void TfrmMain::actLoupeExecute(QAction*) {}            // never enabled

// The options dialog, on the page shown last when it was confirmed. What
// the window holds of the settings follows at once; the rest is read where
// it is used.
void TfrmMain::actShowOptionExecute(QAction*)
{
    StopSlideShow();
    TfrmOptionDlg dialog(*FOption, this);
    dialog.SetPageFactory(6, [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        return new TfrmOptionSusie(option, parent, FSPIs.get());
    });
    dialog.SetPageFactory(7, [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        QStringList readable;
        SplitList(TFileAssociator::DefaultExtensions(), QStringLiteral(";"), &readable);
        if (FSusieExtensions)
            readable += *FSusieExtensions->Snapshot();
        const QString folder = QFileInfo(option.FileName).absolutePath() + QLatin1Char('/');
        return new TfrmAssociate(option, parent, TAssocFiles::ForUser(folder), ProgramFolder::ExecutablePath(),
            readable);
    });
    dialog.SelectPage(FOptionPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FOptionPage = dialog.CurrentPageIndex();
    const uint32_t back = uint32_t(FOption->BackColor);
    FArea->SetBackColor(QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)));
    ApplyKeyBindings();
    BuildProgramsMenu();
    if (FView) {
        FView->SetAutoRotate(FOption->AutoRotate);
        FView->RefreshView(true);
    }
    UpdateCaption();
}

// The two registration commands open the dialog on their page: the page's
// place in the built-in tree, whatever the language.
void TfrmMain::actShowRegProgDlgExecute(QAction*)
{
    FOptionPage = 3;  // "外部プログラム"
    Act("actShowOption")->trigger();
}

void TfrmMain::actShowRegFolderDlgExecute(QAction*)
{
    FOptionPage = 1;  // "ファイル操作"
    Act("actShowOption")->trigger();
}

void TfrmMain::actExitExecute(QAction*)
{
    close();
}

void TfrmMain::actShowAboutExecute(QAction*)
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::actToggleMenuExecute(QAction* sender)
{
    // The mark has toggled already; the dock follows it, and the image area's
    // new size redraws the view.
    FDock->setVisible(sender->isChecked());
}

void TfrmMain::actShowTopExecute(QAction* sender)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, sender->isChecked());
    if (shown)
        show();  // Qt hides a window whose flags change; state and place stay
}

void TfrmMain::actNextImageExecute(QAction*)
{
    NextImage();
}

void TfrmMain::actPrevImageExecute(QAction*)
{
    PrevImage();
}

void TfrmMain::actZoomInExecute(QAction*)
{
    const int step = TZorvinView::ZoomInStep(FView->Zoom());
    if (step > 0)
        FView->ZoomTo(step);
}

void TfrmMain::actZoomOutExecute(QAction*)
{
    const int step = TZorvinView::ZoomOutStep(FView->Zoom());
    if (step > 0)
        FView->ZoomTo(step);
}

void TfrmMain::actShowResizedExecute(QAction*)
{
    FView->SetActualSize(Act("actShowActualSize")->isChecked());
}

void TfrmMain::actSWShowModeExecute(QAction*)
{
    if (!Act("actShowActualSize")->isChecked())
        Act("actShowActualSize")->trigger();
    else
        Act("actShowWindowSize")->trigger();
}

void TfrmMain::actRefreshExecute(QAction*)
{
    FView->RefreshList();
}

void TfrmMain::actRotateRightExecute(QAction*)
{
    FView->RotateCurrentRight();
}

void TfrmMain::actRotateLeftExecute(QAction*)
{
    FView->RotateCurrentLeft();
}

void TfrmMain::actSortRandomExecute(QAction* sender)
{
    FOption->SortOrder = uint8_t(sender->data().toInt());
    FView->SetSortOrder(FOption->SortOrder, Act("actSortAscend")->isChecked());
}

void TfrmMain::actSortAscendExecute(QAction* sender)
{
    // SortAscend itself is taken from the mark when the window closes.
    FView->SetSortOrder(FOption->SortOrder, sender->isChecked());
}

void TfrmMain::actDragExecute(QAction* sender)
{
    const QString name = sender->objectName();
    // Distances are used as read from the settings file; one beyond any
    // picture is dropped whole by the view, so the clamp changes nothing
    // but keeps the negation defined.
    constexpr int Limit = 1 << 30;
    const int step = std::clamp(name.endsWith(QLatin1Char('2')) ? FOption->DragPixel2 : FOption->DragPixel,
                                -Limit, Limit);
    int dx = 0;
    int dy = 0;
    if (name.startsWith(QLatin1String("actDragLeft")))
        dx = -step;
    else if (name.startsWith(QLatin1String("actDragRight")))
        dx = step;
    else if (name.startsWith(QLatin1String("actDragTop")))
        dy = -step;
    else
        dy = step;
    ScrollView(dx, dy);
}
