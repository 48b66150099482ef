/*
 * Runs one move or copy with its dialogs: Execute derives the file name, asks for confirmation
 * when ConfirmFirst is set, looks for a same-named entry in the destination and asks how to
 * resolve it, then calls perform with the chosen collision mode and keeps its result in Result.
 */
#include "shellops/TZVFileOperation.h"

#include <sys/stat.h>

#include "platform/NativePath.h"
#include "shellops/ShellFileOps.h"
#include "shellops/ShellTexts.h"
#include "platform/Lang.h"

QString TZVFileOperation::FileName() const
{
    return SourcePath.mid(SourcePath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TZVFileOperation::ConfirmText() const
{
    RegisterShellTexts();
    return Tr(IsCopy ? "MSG_CONFIRM_COPY" : "MSG_CONFIRM_MOVE")
        .arg(NativePath::ForDisplay(SourcePath), NativePath::ForDisplay(DestFolder));
}

TZVFileOperation::TOutcome TZVFileOperation::Execute(const std::function<TFileOpResult(TCollision mode)>& perform)
{
    const QString name = FileName();
    if (name.isEmpty())
        return TOutcome::NothingDone;
    // With ConfirmFirst set but no Confirm callback, nothing is done.
    if (ConfirmFirst && !(Confirm && Confirm(ConfirmText())))
        return TOutcome::NothingDone;
    TCollision mode = TCollision::Fail;
    // Joins without doubling the slash: "/pics" and "/pics/" both give "/pics/a.jpg".
    const QString target = DestFolder.endsWith(QLatin1Char('/')) ? DestFolder + name
                                                                   : DestFolder + QLatin1Char('/') + name;
    struct stat st {};
    if (::lstat(NativePath::Encode(target).constData(), &st) == 0) {
        const bool folder = S_ISDIR(st.st_mode);
        // Without AskConflict the choice is -1, which cancels; a folder in the way can be renamed
        // around but never replaced.
        const int choice = AskConflict ? AskConflict(name, folder) : -1;
        if (choice == RenameNew)
            mode = TCollision::Rename;
        else if (choice == ReplaceExisting && !folder)
            mode = TCollision::Replace;
        else
            return TOutcome::NothingDone;
    }
    Result = perform(mode);
    if (!Result.Ok && Result.Error.isEmpty())
        return TOutcome::NothingDone;  // perform found nothing to act on
    return Result.Ok ? TOutcome::Done : TOutcome::Failed;
}

TFileOpResult TZVFileOperation::Perform(TCollision mode) const
{
    return IsCopy ? ShellCopyFile(SourcePath, DestFolder, mode) : ShellMoveFile(SourcePath, DestFolder, mode);
}
