/*
 * Binds the window's open, open-folder and properties commands to the three handlers. Open stops
 * any running slide show, picks a start folder and file filters, then hands the chosen path to the
 * window. The other two commands ask the file manager over the bus first. Each passes a fallback
 * that runs later, so it captures the window pointer and copies of the strings rather than this
 * object's state.
 */
#include "app/OpenCommands.h"

#include <QAction>

#include "app/MainActions.h"
#include "app/SlideShowPlayer.h"
#include "app/uMain.h"
#include "decode/DecodeParams.h"
#include "decode/PluginExtensions.h"
#include "display/uZorvinView.h"
#include "platform/DesktopOpen.h"
#include "platform/Lang.h"
#include "platform/NativePath.h"
#include "platform/ui/FileManagerBus.h"
#include "settings/OpenDialogSetup.h"
#include "settings/uOption.h"
#include "shellops/ui/uPropertiesDlg.h"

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
    // The tool's own message, when it gave one, follows the reason on a new line; a missing
    // xdg-open returns before this and gets no message.
    return result.Message.isEmpty() ? reason : reason + QLatin1Char('\n') + result.Message;
}

} // namespace

TOpenCommands::TOpenCommands(TfrmMain& window, TMainActions& actions)
    : FWindow(window)
{
    actions.Bind("actOpen", [this](QAction*) { Open(); });
    actions.Bind("actOpenCurDir", [this](QAction*) { OpenCurrentFolder(); });
    actions.Bind("actShowProperty", [this](QAction*) { ShowProperties(); });
}

void TOpenCommands::Open()
{
    // A running show is stopped first, which puts back the settings it replaced.
    FWindow.SlideShow().Stop();
    const TOption& option = FWindow.Option();
    const TZorvinView* view = FWindow.View();
    OpenDialogSetup::TStartFolderInputs in;
    // Without a view the current folder is empty and does not count as a start folder.
    in.CurrentFolder = view ? view->CurrentFolder() : QString();
    in.OpenLastFolder = option.OpenLastFolder;
    in.LastFile = option.LastFile;
    in.StartFolder = option.StartFolder;
    const QString folder = OpenDialogSetup::StartFolder(
        in, [](const QString& path) { return NativePath::KindOf(path) == NativePath::TKind::Folder; });
    const TPluginExtensions* extensions = FWindow.SusieExtensions();
    // Without plugin extensions the filters are built from the readable and all-files entries
    // alone.
    const QStringList filters = OpenDialogSetup::Filters(extensions ? *extensions->Snapshot() : QStringList(),
                                                         Tr("OPEN_FILTER_READABLE"), Tr("OPEN_FILTER_ALL"));
    const QString path = FWindow.ChooseOpenFile(folder, filters);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        FWindow.OpenPath(path, false);
}

// The file manager shows the folder with the file selected; without one
// the folder opens through the desktop's handler, and an error box tells
// why when that fails too.
void TOpenCommands::OpenCurrentFolder()
{
    const TZorvinView* view = FWindow.View();
    const QString folder = view->CurrentFolder();
    TfrmMain* window = &FWindow;
    FileManagerBus::Call(QStringLiteral("ShowItems"), folder + view->CurrentName(), window, [window, folder] {
        // Runs only when the file manager call fails; its own callback reports the desktop
        // handler's failure.
        DesktopOpen::Open(folder, window, [window, folder](const DesktopOpen::TResult& result) {
            window->ShowError(
                Tr("MSG_OPEN_FOLDER_FAILED").arg(NativePath::ForDisplay(folder), OpenFailureReason(result)),
                Tr("ERROR"));
        });
    });
}

// The file manager's properties window, else ours.
void TOpenCommands::ShowProperties()
{
    const TZorvinView* view = FWindow.View();
    const QString path = view->CurrentFolder() + view->CurrentName();
    const TDecodeParams params = FWindow.DecodeParams();
    QList<TPropertyRow> colours = ColorProfileRows(view->SourceProfile(), params.MonitorProfile, params.ManageColor);
    const auto [orientation, byCodec] = view->AppliedOrientation();
    // The dialog's extra rows: the colour profiles in use and how the image was oriented.
    colours += AppliedOrientationRows(orientation, byCodec);
    TfrmMain* window = &FWindow;
    FileManagerBus::Call(QStringLiteral("ShowItemProperties"), path, window, [window, path, colours] {
        auto* dialog = new TfrmProperties(path, window, colours);
        // Shown without blocking; the dialog deletes itself when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}
