/*
 * The constructor binds five window actions to the private methods. After any dialog, each method
 * checks through IsCurrentFile that the file is still the current entry. It then works through the
 * view (DeleteCurrent, RemoveCurrentWith, RenameWith), so the list and the picture follow the
 * change. A change that succeeds goes on FUndo, and UpdateActions refreshes what is enabled.
 * ShowMessage paints a progress line into the area's picture before slow work, and Failed redraws
 * the view to wipe that line before showing the error box.
 */
#include "app/FileCommands.h"

#include <QAction>
#include <QApplication>

#include <cerrno>

#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/uMain.h"
#include "display/TInfoMessage.h"
#include "display/uZorvinView.h"
#include "platform/Lang.h"
#include "platform/NativePath.h"
#include "platform/PathParts.h"
#include "settings/uOption.h"
#include "shellops/FileRename.h"
#include "shellops/RenameTexts.h"
#include "shellops/TZVFileOperation.h"

namespace {

// The wait cursor while a long operation (a copy across file systems) runs.
class TBusyCursor {
public:
    // The override cursor is pushed and popped in pairs: it is restored when the scope ends on any
    // return path.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

TFileCommands::TFileCommands(TfrmMain& window, TMainActions& actions, TImageArea* area)
    : FWindow(window)
    , FArea(area)
{
    actions.Bind("actDelete", [this](QAction*) { Delete(); });
    actions.Bind("actCopyFile", [this](QAction*) { MoveOrCopy(true); });
    actions.Bind("actMoveFile", [this](QAction*) { MoveOrCopy(false); });
    actions.Bind("actUndo", [this](QAction*) { UndoLast(); });
    actions.Bind("actRename", [this](QAction*) { Rename(); });
}

bool TFileCommands::IsCurrentFile(const QString& path) const
{
    const TZorvinView* view = FWindow.View();
    // False with no view, no image or an empty name. The test is an exact string comparison, so
    // the same file under another spelling counts as a different one.
    return view && view->HasImage() && !view->CurrentName().isEmpty()
        && view->CurrentFolder() + view->CurrentName() == path;
}

// The one-line message over the image area; now: on screen before a long
// operation starts, not at the next paint.
void TFileCommands::ShowMessage(const QString& text, bool now)
{
    // The text is drawn into the area's own picture, with the whole picture as its bounds and the
    // area's pixel ratio as the scale.
    TInfoMessage message(&FArea->Picture(), uint32_t(FWindow.Option().BackColor), FWindow.font());
    message.Right = FArea->Picture().width();
    message.Bottom = FArea->Picture().height();
    message.Scale = FArea->PixelRatio();
    // The rectangle drawn is returned in picture terms and then turned into a window rectangle for
    // the immediate repaint. Changed leaves it to the next paint instead.
    const QRect drawn = message.DrawMessage(text);
    if (now)
        FArea->repaint(FArea->WindowRect(drawn));
    else
        FArea->Changed(drawn);
}

void TFileCommands::Failed(const char* what, const QString& path, const TFileOpResult& result)
{
    // The message painted before the operation goes with a redraw.
    if (TZorvinView* view = FWindow.View())
        view->Redraw();
    QString text = Tr(what).arg(NativePath::ForDisplay(path));
    // The failing path and the system's reason are added only when the operation set them. The
    // failing path may differ from the file the command was given.
    if (!result.FailedPath.isEmpty())
        text += QStringLiteral("\n\n") + NativePath::ForDisplay(result.FailedPath);
    if (!result.Error.isEmpty())
        text += QStringLiteral("\n") + result.Error;
    FWindow.ShowError(text, Tr("ERROR"));
}

void TFileCommands::Delete()
{
    TZorvinView* view = FWindow.View();
    const QString name = view->CurrentName();
    if (name.isEmpty())
        return;
    const QString path = view->CurrentFolder() + name;
    if (FWindow.Option().ConfirmDelete
        && !FWindow.AskYesNo(Tr("MSG_CONFIRM_DELETE").arg(NativePath::ForDisplay(path)), Tr("CONFIRM")))
        return;
    // Checked again after the question, because the current entry may have changed while the box
    // was open. If so, nothing is deleted.
    if (!IsCurrentFile(path))
        return;
    ShowMessage(Tr("MSG_DELETING").arg(NativePath::ForDisplay(path)), false);
    TTrashedFile item;
    // item receives what PushTrashed keeps, so the file can later come back out of the trash.
    const TFileOpResult result = view->DeleteCurrent(&item);
    if (result.Ok) {
        FUndo.PushTrashed(item);
        FWindow.ListShrank();
    } else
        Failed("MSG_TRASH_FAILED", path, result);
    // Runs after success and after failure alike.
    FWindow.UpdateActions();
}

void TFileCommands::MoveOrCopy(bool copy)
{
    TOption& option = FWindow.Option();
    // folder is passed in and out: the box starts at the last folder used and writes back the one
    // chosen.
    QString folder = option.LastDirForCopy;
    const QString prompt = Tr(copy ? "MSG_CHOOSE_COPY_FOLDER" : "MSG_CHOOSE_MOVE_FOLDER");
    if (!FWindow.ChooseFolder(prompt, folder))
        return;
    const TZorvinView* view = FWindow.View();
    // Tested after the folder box, because the image may be gone by then.
    if (!view->HasImage())
        return;
    MoveOrCopyCurrentFile(view->CurrentFolder() + view->CurrentName(), folder, copy);
    // The chosen folder is remembered even when the operation fails. Only a cancelled box leaves
    // it as it was.
    option.LastDirForCopy = folder;
}

void TFileCommands::MoveOrCopyCurrentFile(const QString& source, const QString& folder, bool copy)
{
    TZVFileOperation operation;
    operation.SourcePath = source;
    operation.DestFolder = folder;
    operation.IsCopy = copy;
    operation.ConfirmFirst = FWindow.Option().ConfirmMove;
    operation.Confirm = [this](const QString& text) { return FWindow.AskYesNo(text, Tr("CONFIRM")); };
    operation.AskConflict = FWindow.ChooseConflict;
    // Execute passes the chosen collision mode to this callback. The current-file check here runs
    // after all of Execute's boxes.
    const auto outcome = operation.Execute([&](TCollision mode) {
        if (!IsCurrentFile(source))
            return TFileOpResult();  // another file is current now: nothing is done
        // A copy leaves the entry in place, so the file work runs directly, under the wait cursor.
        if (copy) {
            const TBusyCursor busy;
            return operation.Perform(mode);
        }
        // Painted at once, because the move blocks the thread until it is done.
        ShowMessage(Tr("MSG_MOVING").arg(NativePath::ForDisplay(source)), true);
        // The view takes the entry out of the list around the move itself.
        return FWindow.View()->RemoveCurrentWith([&](const QString&) {
            const TBusyCursor busy;
            return operation.Perform(mode);
        });
    });
    if (outcome == TZVFileOperation::TOutcome::Failed) {
        Failed(copy ? "MSG_COPY_FAILED" : "MSG_MOVE_FAILED", source, operation.Result);
    } else if (outcome == TZVFileOperation::TOutcome::Done && !copy && !operation.Result.Unchanged) {
        FUndo.PushMoved(source, operation.Result.Path);
        FWindow.ListShrank();
    }
    FWindow.UpdateActions();
}

void TFileCommands::UndoLast()
{
    // With nothing to undo, the command does nothing at all, not even a refresh.
    if (FUndo.IsEmpty())
        return;
    QString restored;
    // A rename in the list's folder is taken back through the list, which
    // keeps the entry (and its picture) in its sorted place.
    const auto renameBack = [this](const QString& from, const QString& to) {
        QString folder, oldName;
        PathParts::Split(from, &folder, &oldName);
        const QString newName = PathParts::NameOf(to);
        TZorvinView* view = FWindow.View();
        const auto rename = [&] { return RenameInFolder(folder, oldName, newName); };
        // The list is used only when it shows the file's folder. Otherwise the file is renamed
        // directly in its folder.
        return view && view->CurrentFolder() == folder ? view->RenameWith(oldName, newName, rename) : rename();
    };
    // On success, restored holds the path that the window then opens.
    const TFileOpResult result = FUndo.UndoLast(&restored, renameBack);
    FWindow.UpdateActions();
    if (!result.Ok) {
        FWindow.ShowError(Tr("MSG_UNDO_FAILED") + QStringLiteral("\n\n") + NativePath::ForDisplay(result.FailedPath)
                              + QStringLiteral("\n") + result.Error,
                          Tr("ERROR"));
        return;
    }
    FWindow.OpenPath(restored, false);
}

void TFileCommands::Rename()
{
    const TZorvinView* view = FWindow.View();
    const QString folder = view->CurrentFolder();
    const QString name = view->CurrentName();
    if (name.isEmpty())
        return;
    // AskNewName calls back with each name the user tries. An empty reply ends the dialog, and a
    // non-empty one is shown as the reason.
    FWindow.AskNewName(name, [&](const QString& newName) { return RenameCurrent(folder, name, newName); });
    FWindow.UpdateActions();
}

QString TFileCommands::RenameCurrent(const QString& folder, const QString& oldName, const QString& newName)
{
    // Another file became current while the dialog was open: nothing is done.
    if (!IsCurrentFile(folder + oldName))
        return QString();
    const TFileOpResult result = FWindow.View()->RenameWith(
        oldName, newName, [&] { return RenameInFolder(folder, oldName, newName); });
    if (result.Ok) {
        // An Unchanged result, such as the same name given again, adds nothing to the undo list.
        if (!result.Unchanged)
            FUndo.PushRenamed(folder + oldName, folder + newName);
        return QString();
    }
    // A refusal's text is its reason; a failure of the system names the file.
    if (result.ErrorCode == EEXIST || result.ErrorCode == EINVAL)
        return result.Error;
    // The rename texts are registered before MSG_RENAME_FAILED is looked up.
    RegisterRenameTexts();
    return Tr("MSG_RENAME_FAILED").arg(NativePath::ForDisplay(folder + oldName)) + QLatin1Char('\n') + result.Error;
}
