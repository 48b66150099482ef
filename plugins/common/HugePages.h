#pragma once

// Large pictures in huge pages. Every first touch of a 4 KiB page costs a
// fault, and on virtual machines a fault can cost tens of microseconds: a
// 24-megapixel picture's rows are 23,000 of them. Asking for transparent
// huge pages (the kernel's "madvise" mode) turns them into about 50.
// Header only, so that the plug-ins' sources build on their own (fuzz).

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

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

} // namespace HugePages
