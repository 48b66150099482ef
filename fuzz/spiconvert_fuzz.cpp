// The conversion of a plug-in's output on hostile blocks: the input is
// [u16 info size][u32 bits size][info bytes...]; the bits block is filled
// from the rest of the input. The bits block is capped at 4 MiB so pictures
// stay small; the conversion must check every header field against the two
// blocks' sizes before it reads them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/LocalMemory.h"
#include "decode/SPIBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    uint16_t infoSize;
    uint32_t bitsSize;
    std::memcpy(&infoSize, data, 2);
    std::memcpy(&bitsSize, data + 2, 4);
    bitsSize %= (4u << 20);
    data += 6;
    size -= 6;
    infoSize = uint16_t(std::min<size_t>(infoSize, size));
    HLOCAL info = LocalAlloc(LMEM_MOVEABLE, infoSize);
    HLOCAL bits = LocalAlloc(LMEM_MOVEABLE, bitsSize);
    if (info && bits) {
        std::memcpy(LocalLock(info), data, infoSize);
        LocalUnlock(info);
        auto* b = static_cast<uint8_t*>(LocalLock(bits));
        const size_t rest = size - infoSize;
        for (size_t i = 0; i < bitsSize; ++i)
            b[i] = rest ? data[infoSize + i % rest] : uint8_t(i);
        LocalUnlock(bits);
        const QImage picture = SpiOutputToImage(info, bits, 0x00336699);
        // The taking conversion on the same blocks, last: it may convert
        // the bits block in place and own it.
        const QImage taken = TakeSpiOutput(info, bits, 0x00336699);
        if (picture.isNull() != taken.isNull() || (!picture.isNull() && picture != taken))
            __builtin_trap();  // both ways must give the same picture
        if (!picture.isNull()) {
            volatile QRgb last = picture.pixel(picture.width() - 1, picture.height() - 1);
            (void)last;
        }
    }
    LocalFree(info);
    LocalFree(bits);
    if (LocalMemoryBlockCount() != 0)
        __builtin_trap();
    return 0;
}
