#include "decode/BackgroundFaultIn.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace {

std::atomic<int> Running{0};

// The pages are asked for in blocks of this size, so that a stop request
// waits for one block at most.
constexpr uintptr_t Step = uintptr_t(4) << 20;

void FaultIn(uintptr_t begin, uintptr_t end, const std::atomic<bool>& stop)
{
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it
#endif
    for (uintptr_t at = begin; at < end && !stop.load(std::memory_order_relaxed); at += Step) {
        const uintptr_t to = std::min(end, at + Step);
        if (madvise(reinterpret_cast<void*>(at), to - at, MADV_POPULATE_WRITE) != 0)
            break;  // a kernel without it: the writer faults the pages in
    }
}

} // namespace

TBackgroundFaultIn::TBackgroundFaultIn(void* data, size_t size)
{
    constexpr uintptr_t Page = 4096;
    if (!data || size < Threshold)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Page - 1) & ~(Page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(Page - 1);
    Running.fetch_add(1);
    try {
        Thread = std::thread([this, begin, end] {
            FaultIn(begin, end, Stop);
            Running.fetch_sub(1);
        });
    } catch (...) {
        Running.fetch_sub(1);  // no thread: the writer faults the pages in itself
    }
}

TBackgroundFaultIn::~TBackgroundFaultIn()
{
    Stop.store(true, std::memory_order_relaxed);
    if (Thread.joinable())
        Thread.join();
}

int BackgroundFaultInsRunning()
{
    return Running.load();
}
