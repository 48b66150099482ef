/*
 * Runs a fixed set of worker threads that take jobs from the front of a shared deque under one
 * mutex. Each job first tries the maker's cache step without regard to the loader. Only when a
 * decode is needed does the worker wait until the queue is neither paused nor the loader busy.
 * Wake rouses workers on any change to the queue or its flags. Settled wakes WaitIdle when a job
 * ends or the queue is replaced.
 */
#include "thumbnails/ThumbnailQueue.h"

#include <algorithm>

TThumbnailQueue::TThumbnailQueue(TThumbnailMaker maker, int threads, TDelivery deliver)
    : Maker(std::move(maker))
    , Deliver(std::move(deliver))
    , ThreadCount(std::max(1, threads))
    , Active(ThreadCount)
{
    for (int i = 0; i < ThreadCount; ++i)
        Workers.emplace_back([this] { Work(); });
}

TThumbnailQueue::~TThumbnailQueue()
{
    {
        std::lock_guard guard(Lock);
        Stopping = true;
        // Workers between jobs, or waiting to decode, see Stopping and return without further
        // work. A cache read, decode or delivery already under way runs to its end before the
        // join.
        Pending.clear();
    }
    Wake.notify_all();
    for (std::thread& worker : Workers)
        worker.join();
}

void TThumbnailQueue::Want(std::vector<TThumbJob> mostWantedFirst)
{
    {
        std::lock_guard guard(Lock);
        // Replaces the whole queue, so jobs no longer wanted are dropped before they start.
        Pending.assign(std::make_move_iterator(mostWantedFirst.begin()), std::make_move_iterator(mostWantedFirst.end()));
    }
    Wake.notify_all();
    // Settled is notified too, because WaitIdle may be waiting on a queue that has just been
    // emptied.
    Settled.notify_all();
}

void TThumbnailQueue::SetPaused(bool paused)
{
    {
        std::lock_guard guard(Lock);
        Paused = paused;
    }
    Wake.notify_all();
}

void TThumbnailQueue::SetLoaderBusy(bool busy)
{
    {
        std::lock_guard guard(Lock);
        LoaderBusy = busy;
    }
    Wake.notify_all();
}

void TThumbnailQueue::SetActiveThreads(int count)
{
    {
        std::lock_guard guard(Lock);
        // With 4 threads, 0 becomes 1 and 9 becomes 4.
        Active = std::clamp(count, 1, ThreadCount);
    }
    Wake.notify_all();
}

void TThumbnailQueue::WaitIdle()
{
    std::unique_lock guard(Lock);
    Settled.wait(guard, [this] { return Running == 0 && (Pending.empty() || Stopping); });
}

int TThumbnailQueue::Queued() const
{
    std::lock_guard guard(Lock);
    return int(Pending.size());
}

// A thumbnail the shared cache holds is read at once: a small PNG, which
// takes nothing worth mentioning from the loader. One that must be decoded
// waits while the loader decodes.
void TThumbnailQueue::Work()
{
    std::unique_lock guard(Lock);
    for (;;) {
        // Running < Active caps the workers busy at once; the others stay here.
        Wake.wait(guard, [this] { return Stopping || (!Paused && !Pending.empty() && Running < Active); });
        if (Stopping)
            return;
        TThumbJob job = std::move(Pending.front());
        Pending.pop_front();
        ++Running;
        // The lock is released around cache reads, decodes and delivery, so other workers and
        // callers can go on meanwhile.
        guard.unlock();
        std::optional<TThumbnail> made = Maker.FromCache(job.Path, job.Size);
        guard.lock();
        if (!made) {
            // Only a decode waits for the loader; the job is already counted as running while it
            // waits.
            Wake.wait(guard, [this] { return Stopping || (!Paused && !LoaderBusy); });
            if (!Stopping) {
                guard.unlock();
                made = Maker.MakeNew(job.Path, job.Size);
                guard.lock();
            }
        }
        if (made) {
            guard.unlock();
            Deliver(job, std::move(*made));
            guard.lock();
        }
        // Decremented only after delivery, so WaitIdle cannot return while a thumbnail is still
        // being handed over.
        --Running;
        Settled.notify_all();
        Wake.notify_all();
    }
}
