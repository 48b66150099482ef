#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "thumbnails/ThumbnailMaker.h"

struct TThumbJob {
    QString Path;
    TThumbSize Size = TThumbSize::Normal;
    // Made ahead of need (the rest of the folder while the view is idle):
    // it goes to the shared cache, and to memory only where there is room.
    bool Ahead = false;
    friend bool operator==(const TThumbJob&, const TThumbJob&) = default;
};

// Makes thumbnails on worker threads, the most wanted first. The owner says
// what it wants now (Want: nearest the visible ones first); what it no longer
// wants is dropped before it starts, so scrolling away cancels. A job that
// has started runs to its end and is delivered (its thumbnail lands in the
// cache either way). The workers stand aside while paused (the current
// picture is being opened); while the image loader decodes (the current
// picture or the prefetch of its neighbours) they read only what the shared
// cache holds, and leave the decoding of new thumbnails until it is idle.
// They use only as many cores as allowed (both when the view is idle).
class TThumbnailQueue {
public:
    // Called on a worker thread with each thumbnail made; the owner posts it
    // to its own thread.
    using TDelivery = std::function<void(const TThumbJob& job, TThumbnail thumbnail)>;

    TThumbnailQueue(TThumbnailMaker maker, int threads, TDelivery deliver);
    ~TThumbnailQueue(); // drops the queue, lets running jobs end, joins

    void Want(std::vector<TThumbJob> mostWantedFirst);
    void SetPaused(bool paused);
    // The image loader is decoding: no new thumbnail is decoded meanwhile.
    // Thread-safe, for the loader's busy handler. A decode already started
    // runs to its end.
    void SetLoaderBusy(bool busy);
    // How many workers may run at once, 1 .. the number of threads.
    void SetActiveThreads(int count);

    // Blocks until nothing is queued or running (tests, shutdown of a view).
    void WaitIdle();
    int Queued() const;

private:
    void Work();

    const TThumbnailMaker Maker;
    const TDelivery Deliver;
    const int ThreadCount;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Settled;
    std::deque<TThumbJob> Pending;
    int Running = 0;
    int Active;
    bool Paused = false;
    bool LoaderBusy = false;
    bool Stopping = false;
    std::vector<std::thread> Workers;
};
