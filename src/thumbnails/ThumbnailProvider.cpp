/*
 * Serves thumbnails to the GUI thread from an in-memory LRU store and sends the missing ones to a
 * worker queue. The queue's deliveries are colour-converted on the worker and posted back to
 * Arrived. Arrived fills the memory store, the failed files, the jobs made ahead and the file
 * times thumbnails were made of. Want reads these to ask only for what is missing, and Forget and
 * ForgetIfChanged clear them. The colour transform and its generation are shared with the workers
 * under ColorsLock, and a new generation makes Arrived drop thumbnails converted under the
 * previous one.
 */
#include "thumbnails/ThumbnailProvider.h"

#include <QMetaObject>
#include <QPointer>

#include "decode/ColorTransform.h"

namespace {

QString AheadKey(const QString& path, TThumbSize size)
{
    // Path and size as one key for MadeAhead: "/a.jpg\n1" for large, "/a.jpg\n0" for normal.
    return path + (size == TThumbSize::Large ? QStringLiteral("\n1") : QStringLiteral("\n0"));
}

} // namespace

TThumbnailProvider::TThumbnailProvider(TThumbnailMaker maker, int threads, QObject* parent)
    : QObject(parent)
{
    // Runs on a worker thread, so the colour conversion costs the GUI thread nothing; only the
    // finished image is posted.
    Workers = std::make_unique<TThumbnailQueue>(std::move(maker), threads, [this](const TThumbJob& job, TThumbnail made) {
        // Transform and generation are read together under the lock, so the generation posted is
        // the one whose transform was applied.
        const TColors colors = Colors();
        if (colors.Transform && !made.Image.isNull())
            colors.Transform->Apply(made.Image);
        // Back to the GUI thread; a provider gone meanwhile drops it.
        QMetaObject::invokeMethod(
            this, [this, job, made = std::move(made), generation = colors.Generation] { Arrived(job, made, generation); },
            Qt::QueuedConnection);
    });
}

// The workers are joined before the members they deliver into go.
TThumbnailProvider::~TThumbnailProvider()
{
    Workers.reset();
}

QImage TThumbnailProvider::Thumbnail(const QString& path, TThumbSize size)
{
    return Memory.Find(path, size).value_or(QImage());
}

void TThumbnailProvider::Want(const std::vector<TThumbJob>& mostWantedFirst)
{
    std::vector<TThumbJob> missing;
    missing.reserve(mostWantedFirst.size());
    // A job is left out when its file has failed, when it is a job made ahead that was already
    // made in this run, or when memory holds it; the rest keep their order.
    for (const TThumbJob& job : mostWantedFirst)
        if (!FailedFiles.contains(job.Path) && !(job.Ahead && MadeAhead.contains(AheadKey(job.Path, job.Size)))
            && !Memory.Holds(job.Path, job.Size))
            missing.push_back(job);
    Workers->Want(std::move(missing));
}

void TThumbnailProvider::SetPaused(bool paused)
{
    Workers->SetPaused(paused);
}

void TThumbnailProvider::SetActiveThreads(int count)
{
    Workers->SetActiveThreads(count);
}

void TThumbnailProvider::Forget(const QString& path)
{
    Memory.Forget(path);
    FailedFiles.remove(path);
    MadeOf.remove(path);
    MadeAhead.remove(AheadKey(path, TThumbSize::Normal));
    MadeAhead.remove(AheadKey(path, TThumbSize::Large));
}

bool TThumbnailProvider::ForgetIfChanged(const QString& path)
{
    // Only files with a delivered thumbnail have a recorded time; any other file is left as it is.
    const auto made = MadeOf.constFind(path);
    if (made == MadeOf.constEnd())
        return false;
    const std::optional<TThumbSource> now = TThumbSource::Of(path);
    // A file that can no longer be read counts as changed.
    if (now && now->MTime == *made)
        return false;
    Forget(path);
    return true;
}

void TThumbnailProvider::SetMonitorColors(const QByteArray& monitorProfile, bool manage)
{
    // Returns early when management stays off, or stays on with the same profile. A profile given
    // while management is off is not stored.
    if (manage == ManageColors && (!manage || monitorProfile == MonitorProfile))
        return;
    MonitorProfile = monitorProfile;
    ManageColors = manage;
    {
        const std::lock_guard lock(ColorsLock);
        FColors.Transform = manage ? TColorTransform::Between(QByteArray(), monitorProfile) : nullptr;
        // Taking a new generation under the lock makes Arrived drop any delivery already converted
        // with the former transform.
        ++FColors.Generation;
    }
    Memory.Clear();
    emit Recolored();
}

TThumbnailProvider::TColors TThumbnailProvider::Colors() const
{
    const std::lock_guard lock(ColorsLock);
    return FColors;
}

void TThumbnailProvider::Arrived(const TThumbJob& job, const TThumbnail& made, int generation)
{
    // Converted for a monitor no longer in use: asked again since.
    if (generation != Colors().Generation && !made.Image.isNull())
        return;
    // A null image marks the file failed, whether the decode failed now, the cache remembers a
    // failure or the file was unread.
    if (made.Image.isNull())
        FailedFiles.insert(job.Path);
    else if (!job.Ahead || Memory.HasRoomFor(made.Image))
        Memory.Insert(job.Path, job.Size, made.Image);
    if (job.Ahead && !made.Image.isNull())
        MadeAhead.insert(AheadKey(job.Path, job.Size));
    // Unread deliveries carry no file time to record.
    if (made.Outcome != TThumbOutcome::Unread)
        MadeOf.insert(job.Path, made.MTime);
    emit Ready(job.Path);
}
