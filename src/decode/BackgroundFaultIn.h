#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Has a thread of its own fault in a large fresh buffer (16 MiB and more)
// while the caller fills it from the front, so the page faults run on the
// other core. The pages' contents are never changed, so it may race the
// writer. The buffer's owner holds this object and destroys it before it
// frees the buffer: the destructor stops the thread between two blocks and
// waits for it, so it never touches memory that was given back.
class TBackgroundFaultIn {
public:
    // Starts nothing for a small buffer, or when no thread can be had (the
    // writer then faults the pages in itself).
    TBackgroundFaultIn(void* data, size_t size);
    ~TBackgroundFaultIn();
    TBackgroundFaultIn(const TBackgroundFaultIn&) = delete;
    TBackgroundFaultIn& operator=(const TBackgroundFaultIn&) = delete;

    static constexpr size_t Threshold = size_t(16) << 20;

private:
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

// How many fault-in threads run now: the tests check that freeing a buffer
// waits for its thread.
int BackgroundFaultInsRunning();
