// The main window's file commands: delete to the trash, move and copy into a
// chosen folder, and "元に戻す", which takes the last delete or move back.
//
// A command acts on the file the user confirmed: when the current entry
// changed while a box was open, it does nothing. A failed operation shows
// the path and the system's reason, and the entry stays current.

#include "app/uMain.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QSlider>

#include <algorithm>

#include "app/TImageArea.h"
#include "display/TInfoMessage.h"
#include "display/uZorvinView.h"
#include "platform/NativePath.h"
#include "settings/uOption.h"
#include "shellops/TZVFileOperation.h"
#include "shellops/ui/BrowseFolder.h"
#include "shellops/ui/uMoveDlg.h"
#include "platform/Lang.h"

namespace {

// The wait cursor while a long operation (a copy across file systems) runs.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

void TfrmMain::InitFileCommands()
{
    AskYesNo = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ChooseFolder = [this](const QString& prompt, QString& folder) {
        return BrowseFolder(this, prompt, QString(), folder);
    };
    ChooseConflict = [this](const QString& name, bool folder) { return TfrmMove::Ask(this, name, folder); };
}

bool TfrmMain::IsCurrentFile(const QString& path) const
{
    return FView && FView->HasImage() && !FView->CurrentName().isEmpty()
        && FView->CurrentFolder() + FView->CurrentName() == path;
}

// The one-line message over the image area; now: on screen before a long
// operation starts, not at the next paint.
void TfrmMain::ShowFileMessage(const QString& text, bool now)
{
    TInfoMessage message(&FArea->Picture(), uint32_t(FOption->BackColor), font());
    message.Right = FArea->width();
    message.Bottom = FArea->height();
    const QRect drawn = message.DrawMessage(text);
    if (now)
        FArea->repaint(drawn);
    else
        FArea->Changed(drawn);
}

void TfrmMain::FileOpFailed(const char* what, const QString& path, const TFileOpResult& result)
{
    // The message painted before the operation goes with a redraw.
    if (FView)
        FView->Redraw();
    QString text = Tr(what).arg(NativePath::ForDisplay(path));
    if (!result.FailedPath.isEmpty())
        text += QStringLiteral("\n\n") + NativePath::ForDisplay(result.FailedPath);
    if (!result.Error.isEmpty())
        text += QStringLiteral("\n") + result.Error;
    ShowError(text, Tr("ERROR"));
}

// The neighbour was shown before its predecessor left the list: the count
// in the caption and the position bar's range follow now.
void TfrmMain::ListShrank()
{
    if (FView->HasImage())
        UpdatePositionBar();
    UpdateCaption();
}

void TfrmMain::actDeleteExecute(QAction*)
{
    const QString name = FView->CurrentName();
    if (name.isEmpty())
        return;
    const QString path = FView->CurrentFolder() + name;
    if (FOption->ConfirmDelete
        && !AskYesNo(Tr("MSG_CONFIRM_DELETE").arg(NativePath::ForDisplay(path)), Tr("CONFIRM")))
        return;
    if (!IsCurrentFile(path))
        return;
    ShowFileMessage(Tr("MSG_DELETING").arg(NativePath::ForDisplay(path)), false);
    TTrashedFile item;
    const TFileOpResult result = FView->DeleteCurrent(&item);
    if (result.Ok) {
        FUndo.PushTrashed(item);
        ListShrank();
    } else
        FileOpFailed("MSG_TRASH_FAILED", path, result);
    UpdateActions();
}

void TfrmMain::actCopyFileExecute(QAction*)
{
    MoveOrCopyCommand(true);
}

void TfrmMain::actMoveFileExecute(QAction*)
{
    MoveOrCopyCommand(false);
}

void TfrmMain::MoveOrCopyCommand(bool copy)
{
    QString folder = FOption->LastDirForCopy;
    const QString prompt = Tr(copy ? "MSG_CHOOSE_COPY_FOLDER" : "MSG_CHOOSE_MOVE_FOLDER");
    if (!ChooseFolder(prompt, folder))
        return;
    if (!FView->HasImage())
        return;
    MoveOrCopyCurrentFile(FView->CurrentFolder() + FView->CurrentName(), folder, copy);
    FOption->LastDirForCopy = folder;
}

void TfrmMain::MoveOrCopyCurrentFile(const QString& source, const QString& folder, bool copy)
{
    TZVFileOperation operation;
    operation.SourcePath = source;
    operation.DestFolder = folder;
    operation.IsCopy = copy;
    operation.ConfirmFirst = FOption->ConfirmMove;
    operation.Confirm = [this](const QString& text) { return AskYesNo(text, Tr("CONFIRM")); };
    operation.AskConflict = ChooseConflict;
    const auto outcome = operation.Execute([&](TCollision mode) {
        if (!IsCurrentFile(source))
            return TFileOpResult();  // another file is current now: nothing is done
        if (copy) {
            const TBusyCursor busy;
            return operation.Perform(mode);
        }
        ShowFileMessage(Tr("MSG_MOVING").arg(NativePath::ForDisplay(source)), true);
        return FView->RemoveCurrentWith([&](const QString&) {
            const TBusyCursor busy;
            return operation.Perform(mode);
        });
    });
    if (outcome == TZVFileOperation::TOutcome::Failed) {
        FileOpFailed(copy ? "MSG_COPY_FAILED" : "MSG_MOVE_FAILED", source, operation.Result);
    } else if (outcome == TZVFileOperation::TOutcome::Done && !copy && !operation.Result.Unchanged) {
        FUndo.PushMoved(source, operation.Result.Path);
        ListShrank();
    }
    UpdateActions();
}

void TfrmMain::actUndoExecute(QAction*)
{
    if (FUndo.IsEmpty())
        return;
    QString restored;
    const TFileOpResult result = FUndo.UndoLast(&restored);
    UpdateActions();
    if (!result.Ok) {
        ShowError(Tr("MSG_UNDO_FAILED") + QStringLiteral("\n\n") + NativePath::ForDisplay(result.FailedPath)
                      + QStringLiteral("\n") + result.Error,
                  Tr("ERROR"));
        return;
    }
    OpenPath(restored, false);
}
