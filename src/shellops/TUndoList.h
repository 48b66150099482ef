#pragma once

// The steps "元に戻す" can take back while the viewer runs: files sent to the
// trash, files moved away and files renamed, newest last.

#include <QString>
#include <functional>
#include <vector>

#include "platform/TrashCan.h"

class TUndoList {
public:
    void PushTrashed(const TTrashedFile& item);
    void PushMoved(const QString& from, const QString& to);
    void PushRenamed(const QString& from, const QString& to);
    bool IsEmpty() const { return Steps.empty(); }
    int Count() const { return int(Steps.size()); }

    // Puts the file of the newest step back where it was (never over a file
    // that took its place) and drops the step. On success *restored is the
    // file's path again. A rename is taken back by rename (from, to: the
    // image list renames its entry with the file), by default by
    // RenameFileTo; it too keeps a file that took the old name meanwhile.
    using TRenameFunc = std::function<TFileOpResult(const QString& from, const QString& to)>;
    TFileOpResult UndoLast(QString* restored, const TRenameFunc& rename = {});

    static constexpr int Limit = 100;

private:
    struct TStep {
        bool Trashed = false;
        bool Renamed = false;  // a rename in the folder, not a move
        TTrashedFile Trash;    // a trashed file
        QString From;          // a moved or renamed file: where it was
        QString To;          // and where it went
    };
    void Push(TStep step);
    std::vector<TStep> Steps;
};
