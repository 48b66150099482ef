#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "decode/TBufImage.h"

// A number no other entry of this process has had: messages name an entry by
// it, since an address may be reused.
inline uint64_t NewEntryId()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// One entry of the image list: the file name (no folder) and its slot. The
// slot is shared so a decode in progress keeps it alive when the entry is
// dropped meanwhile; the list lock guards the slot's fields.
struct TFileEntry {
    QString Name;
    std::shared_ptr<TBufImage> Slot;
    // The slot's FileSize and LastWriteTime are read. A scan for a list sorted
    // by name or at random skips the stat() of plain files: it is most of the
    // cost of opening a big folder, and only the size and date orders need it.
    bool Stated = false;
    // When the photo was taken (DateTaken), in the slot's LastWriteTime
    // units; 0 when the file carries no date. TakenRead: looked for already.
    int64_t TakenTime = 0;
    bool TakenRead = false;
    uint64_t Id = NewEntryId();  // kept when the list is sorted or rescanned
};

using TFileList = std::vector<TFileEntry>;
