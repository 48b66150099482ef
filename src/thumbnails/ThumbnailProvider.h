#pragma once

#include <QObject>
#include <QHash>
#include <QSet>
#include <memory>

#include "thumbnails/ThumbnailMemory.h"
#include "thumbnails/ThumbnailQueue.h"

// The thumbnails of the strip and the grid, on the GUI thread: those in
// memory at once, the others asked of the workers, most wanted first, and
// announced by Ready when they arrive. Failed files are remembered so that
// their cells draw a mark instead of asking again.
class TThumbnailProvider : public QObject {
    Q_OBJECT
public:
    TThumbnailProvider(TThumbnailMaker maker, int threads, QObject* parent = nullptr);
    ~TThumbnailProvider() override;

    // The thumbnail when held; a null image otherwise (ask with Want).
    QImage Thumbnail(const QString& path, TThumbSize size);
    bool HasFailed(const QString& path) const { return FailedFiles.contains(path); }

    // The files wanted now, most wanted first; those held are left out, and
    // those no longer wanted are dropped from the workers' queue. A job made
    // ahead is left out once made in this run: it is in the shared cache,
    // and asking for it again would only push others out of memory.
    void Want(const std::vector<TThumbJob>& mostWantedFirst);
    // The current picture's decode has the cores.
    void SetPaused(bool paused);
    void SetActiveThreads(int count);
    // A file changed or went away: its thumbnails are made again when asked.
    void Forget(const QString& path);
    // Forgets the file's thumbnails when the file is no longer in the state
    // they were made of (another program rewrote it); true when it did.
    bool ForgetIfChanged(const QString& path);

    TThumbnailQueue& Queue() { return *Workers; }

signals:
    void Ready(const QString& path);

private:
    void Arrived(const TThumbJob& job, const TThumbnail& made);

    TThumbnailMemory Memory;
    QSet<QString> FailedFiles;
    QHash<QString, qint64> MadeOf; // path -> the file time its thumbnail is of
    QSet<QString> MadeAhead;       // path and size of the jobs made ahead
    std::unique_ptr<TThumbnailQueue> Workers;
};
