#pragma once

#include <QByteArray>
#include <QObject>
#include <QHash>
#include <QSet>
#include <memory>
#include <mutex>

#include "thumbnails/ThumbnailMemory.h"
#include "thumbnails/ThumbnailQueue.h"

// The thumbnails of the strip and the grid, on the GUI thread: those in
// memory at once, the others asked of the workers, most wanted first, and
// announced by Ready when they arrive. Failed files are remembered so that
// their cells draw a mark instead of asking again. Thumbnails are held in
// the monitor's colours, converted from the cache's sRGB once on the worker
// that made them, as the view converts its pictures.
class TColorTransform;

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

    // The monitor's profile and whether colours are managed, as the view's
    // decodes have them. A change drops the thumbnails held, which were in
    // the former colours, and announces Recolored so the views ask again.
    void SetMonitorColors(const QByteArray& monitorProfile, bool manage);

    TThumbnailQueue& Queue() { return *Workers; }

signals:
    void Ready(const QString& path);
    void Recolored();

private:
    struct TColors {
        std::shared_ptr<const TColorTransform> Transform; // null: drawn as stored
        int Generation = 0;
    };
    TColors Colors() const;
    void Arrived(const TThumbJob& job, const TThumbnail& made, int generation);

    TThumbnailMemory Memory;
    QSet<QString> FailedFiles;
    QHash<QString, qint64> MadeOf; // path -> the file time its thumbnail is of
    QByteArray MonitorProfile;
    bool ManageColors = false;
    mutable std::mutex ColorsLock; // the workers read FColors
    TColors FColors;
    QSet<QString> MadeAhead;       // path and size of the jobs made ahead
    std::unique_ptr<TThumbnailQueue> Workers;
};
