#pragma once

// The steps "元に戻す" can take back while the viewer runs: files sent to the
// trash and files moved away, newest last.

#include <QString>
#include <vector>

#include "platform/TrashCan.h"

class TUndoList {
public:
    void PushTrashed(const TTrashedFile& item);
    void PushMoved(const QString& from, const QString& to);
    bool IsEmpty() const { return Steps.empty(); }
    int Count() const { return int(Steps.size()); }

    // Puts the file of the newest step back where it was (never over a file
    // that took its place) and drops the step. On success *restored is the
    // file's path again.
    TFileOpResult UndoLast(QString* restored);

    static constexpr int Limit = 100;

private:
    struct TStep {
        bool Trashed = false;
        TTrashedFile Trash;  // a trashed file
        QString From;        // a moved file: where it was
        QString To;          // and where it went
    };
    void Push(TStep step);
    std::vector<TStep> Steps;
};
