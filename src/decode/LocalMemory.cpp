#include "decode/LocalMemory.h"

#include "decode/BackgroundFaultIn.h"
#include "decode/FileBytes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

// The movable-memory functions that plug-ins allocate their output with. The
// executable exports exactly these names (see exports.list), so a plug-in's
// undefined LocalAlloc binds to them when it is loaded.
//
// Blocks never move, so a handle is the block's address. Every handle issued
// is kept in a table: a plug-in or a broken record that names an unknown
// handle gets the failure answer instead of a wild free.

namespace {

struct TBlock {
    size_t Size = 0;
    int LockCount = 0;
    std::unique_ptr<TBackgroundFaultIn> FaultIn;  // ended before the block is freed
};

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_map<void*, TBlock>& Table()
{
    static std::unordered_map<void*, TBlock> table;
    return table;
}

} // namespace

extern "C" {

HLOCAL LocalAlloc(unsigned int uFlags, size_t uBytes)
{
    // A zero-byte block still gets a distinct address.
    const size_t bytes = uBytes ? uBytes : 1;
    void* data = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!data)
        return nullptr;
    // A plug-in's picture is written once, page by page: huge pages make
    // that first touch of tens of megabytes several times cheaper.
    AdviseHugePages(data, bytes);
    try {
        auto faultIn = bytes >= TBackgroundFaultIn::Threshold ? std::make_unique<TBackgroundFaultIn>(data, bytes)
                                                              : nullptr;
        std::lock_guard lock(TableLock());
        Table()[data] = TBlock{uBytes, 0, std::move(faultIn)};
    } catch (...) {
        // The fault-in thread, if any, has been stopped and joined by now.
        std::free(data);
        return nullptr;
    }
    return data;
}

void* LocalLock(HLOCAL hMem)
{
    std::lock_guard lock(TableLock());
    auto it = Table().find(hMem);
    if (it == Table().end())
        return nullptr;
    ++it->second.LockCount;
    return hMem;
}

int LocalUnlock(HLOCAL hMem)
{
    std::lock_guard lock(TableLock());
    auto it = Table().find(hMem);
    if (it == Table().end() || it->second.LockCount == 0)
        return 0;
    return --it->second.LockCount > 0;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    if (!hMem)
        return nullptr;
    std::unique_ptr<TBackgroundFaultIn> faultIn;
    {
        std::lock_guard lock(TableLock());
        auto it = Table().find(hMem);
        if (it == Table().end())
            return hMem;
        faultIn = std::move(it->second.FaultIn);
        Table().erase(it);
    }
    faultIn.reset();  // outside the lock: it may wait for one block's faults
    std::free(hMem);
    return nullptr;
}

size_t LocalSize(HLOCAL hMem)
{
    std::lock_guard lock(TableLock());
    auto it = Table().find(hMem);
    return it == Table().end() ? 0 : it->second.Size;
}

} // extern "C"

size_t LocalMemoryBlockCount()
{
    std::lock_guard lock(TableLock());
    return Table().size();
}
