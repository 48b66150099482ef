#pragma once

// Large pictures in huge pages. Every first touch of a 4 KiB page costs a
// fault, and on virtual machines a fault can cost tens of microseconds: a
// 24-megapixel picture's rows are 23,000 of them. Asking for transparent
// huge pages (the kernel's "madvise" mode) turns them into about 50.
// Header only, so that the plug-ins' sources build on their own (fuzz).

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace HugePages {

constexpr size_t Size = size_t(2) << 20;

// Advises huge pages for the whole 2 MiB blocks inside [data, data + size);
// a hint only, nothing happens where the kernel does not take it.
inline void Advise(void* data, size_t size)
{
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Size - 1) & ~uintptr_t(Size - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~uintptr_t(Size - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// An anonymous mapping of huge pages where the kernel gives them; empty
// (Data null) when the mapping fails.
class TBuffer {
public:
    explicit TBuffer(size_t size)
    {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        Data = static_cast<uint8_t*>(p);
        Bytes = size;
        Advise(Data, Bytes);
    }
    ~TBuffer()
    {
        if (Data)
            munmap(Data, Bytes);
    }
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    uint8_t* Data = nullptr;
    size_t Bytes = 0;
};

// Faults the pages of [data, data + size) in without writing to them
// (MADV_POPULATE_WRITE, Linux 5.14), so that another thread may fill them
// meanwhile; nothing on kernels without it.
inline void Populate(void* data, size_t size)
{
    constexpr int PopulateWrite = 23;  // MADV_POPULATE_WRITE, absent from older headers
    constexpr size_t Piece = size_t(8) << 20;  // the filling thread may follow closely
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + 4095) & ~uintptr_t(4095);
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + size;
    for (uintptr_t at = begin; at + 4096 <= end; at += Piece) {
        const size_t length = std::min<uintptr_t>(Piece, (end - at) & ~uintptr_t(4095));
        if (madvise(reinterpret_cast<void*>(at), length, PopulateWrite) != 0)
            return;
    }
}

// Populates the ranges in turn on a thread of its own while this one works
// (a fault that costs microseconds on a virtual machine then costs it on
// the other core); joined when this object goes. Without a thread, nothing.
class TPrefault {
public:
    explicit TPrefault(std::initializer_list<std::pair<void*, size_t>> ranges) : Ranges(ranges)
    {
        try {
            Thread = std::jthread([this] {
                for (const auto& [data, size] : Ranges)
                    Populate(data, size);
            });
        } catch (...) {
        }
    }
    TPrefault(const TPrefault&) = delete;
    TPrefault& operator=(const TPrefault&) = delete;

private:
    std::vector<std::pair<void*, size_t>> Ranges;
    std::jthread Thread;
};

} // namespace HugePages
