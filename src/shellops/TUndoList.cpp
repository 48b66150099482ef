/*
 * Keeps up to Limit undo steps in a vector, oldest first; each Push helper fills one kind of step
 * and UndoLast reverses the newest.
 */
#include "shellops/TUndoList.h"

void TUndoList::Push(TStep step)
{
    // At Limit (100) the oldest step is erased, so the 101st push forgets the first.
    if (int(Steps.size()) >= Limit)
        Steps.erase(Steps.begin());
    Steps.push_back(std::move(step));
}

void TUndoList::PushTrashed(const TTrashedFile& item)
{
    TStep step;
    step.Trashed = true;
    step.Trash = item;
    Push(std::move(step));
}

void TUndoList::PushMoved(const QString& from, const QString& to)
{
    TStep step;
    step.From = from;
    step.To = to;
    Push(std::move(step));
}

void TUndoList::PushRenamed(const QString& from, const QString& to)
{
    TStep step;
    step.Renamed = true;
    step.From = from;
    step.To = to;
    Push(std::move(step));
}

TFileOpResult TUndoList::UndoLast(QString* restored, const TRenameFunc& rename)
{
    // An empty list yields a default-constructed result.
    if (Steps.empty())
        return TFileOpResult();
    // Copied before the pop; the step is dropped even when restoring it fails.
    const TStep step = Steps.back();
    Steps.pop_back();
    TFileOpResult r;
    if (step.Trashed)
        r = RestoreFromTrash(step.Trash);
    else if (step.Renamed)
        r = rename ? rename(step.To, step.From) : RenameFileTo(step.To, step.From);
    else
        r = MoveFileTo(step.To, step.From);
    if (r.Ok && restored)
        *restored = step.Trashed ? step.Trash.OriginalPath : step.From;
    return r;
}
