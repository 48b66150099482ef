/*
 * Finds the EXIF orientation by walking IFD0 of a TIFF-structured block. A small reader
 * bounds-checks every offset and reads 16- and 32-bit values in the block's byte order.
 * FromExifBlock scans the directory entries for the orientation tag.
 */
#include "OrientationKit.h"

#include <cstring>

namespace OrientationKit {
namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

struct TReader {
    const uint8_t* Data;
    size_t Size;
    bool Intel;

    // Comparing n with Size - at, after at <= Size, keeps at + n from overflowing.
    bool Has(size_t at, size_t n) const { return at <= Size && n <= Size - at; }
    uint16_t U16(size_t at) const
    {
        return Intel ? uint16_t(Data[at] | Data[at + 1] << 8) : uint16_t(Data[at] << 8 | Data[at + 1]);
    }
    uint32_t U32(size_t at) const
    {
        return Intel ? uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16 : uint32_t(U16(at)) << 16 | U16(at + 2);
    }
};

} // namespace

int FromExifBlock(const uint8_t* block, size_t size)
{
    if (size >= 6 && std::memcmp(block, "Exif\0\0", 6) == 0) {
        block += 6;
        size -= 6;
    }
    // Fewer than 8 bytes cannot hold the byte order, magic and IFD0 offset.
    if (size < 8)
        return 0;
    // 'I' selects little-endian ("II"), anything else big-endian; the next line rejects other
    // marks.
    TReader tiff{block, size, block[0] == 'I'};
    if (std::memcmp(block, "II", 2) != 0 && std::memcmp(block, "MM", 2) != 0)
        return 0;
    const size_t ifd0 = tiff.U32(4);
    if (!tiff.Has(ifd0, 2))
        return 0;
    const size_t count = tiff.U16(ifd0);
    for (size_t i = 0; i < count; ++i) {
        // Entries are 12 bytes after the 2-byte count, so entry 3 starts at ifd0 + 38.
        const size_t entry = ifd0 + 2 + 12 * i;
        if (!tiff.Has(entry, 12))
            return 0;
        if (tiff.U16(entry) != OrientationTag)
            continue;
        // A SHORT with count 1 or more keeps its value inline at entry + 8.
        if (tiff.U16(entry + 2) != ShortType || tiff.U32(entry + 4) < 1)
            return 0;
        const int value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : 0;
    }
    return 0;
}

} // namespace OrientationKit
