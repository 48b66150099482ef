#include "ApngLayout.h"

#include <array>
#include <cstring>
#include <optional>

#include "PngRead.h"

namespace Apng {
namespace {

// zlib has the same function, but libpng's link does not bring it to us.
constexpr std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint16_t BigEndian16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// One chunk as it lies in the file.
struct TChunk {
    size_t Offset;  // of its length field
    uint32_t Length;
    const uint8_t* Type;
    const uint8_t* Body;
    bool CrcOk(const uint8_t* data) const
    {
        return Crc(Type, size_t(Length) + 4) == BigEndian32(data + Offset + 8 + Length);
    }
};

// The chunk at offset, if it lies wholly within the data.
std::optional<TChunk> ChunkAt(const uint8_t* data, size_t size, size_t offset)
{
    if (size < 12 || offset > size - 12)
        return std::nullopt;
    const uint32_t length = BigEndian32(data + offset);
    if (length > 0x7FFFFFFFu || length > size - 12 - offset)
        return std::nullopt;
    return TChunk{offset, length, data + offset + 4, data + offset + 8};
}

bool Is(const TChunk& chunk, const char* type)
{
    return std::memcmp(chunk.Type, type, 4) == 0;
}

// An fcTL's frame, if its fields are sound for the canvas (APNG: a first
// frame that disposes to the previous canvas disposes to the background).
std::optional<TFrame> FrameControl(const TChunk& chunk, const TLayout& layout, bool first)
{
    if (chunk.Length != 26)
        return std::nullopt;
    const uint8_t* p = chunk.Body;
    TFrame frame;
    frame.Width = BigEndian32(p + 4);
    frame.Height = BigEndian32(p + 8);
    frame.X = BigEndian32(p + 12);
    frame.Y = BigEndian32(p + 16);
    frame.DelayMs = DelayMs(BigEndian16(p + 20), BigEndian16(p + 22));
    if (p[24] > 2 || p[25] > 1 || frame.Width == 0 || frame.Height == 0 || frame.X > layout.Width
        || frame.Width > layout.Width - frame.X || frame.Y > layout.Height || frame.Height > layout.Height - frame.Y)
        return std::nullopt;
    frame.Dispose = TDispose(p[24]);
    if (first && frame.Dispose == TDispose::Previous)
        frame.Dispose = TDispose::Background;
    frame.Blend = TBlend(p[25]);
    return frame;
}

} // namespace

uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = CrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int32_t DelayMs(uint16_t numerator, uint16_t denominator)
{
    const uint32_t den = denominator == 0 ? 100 : denominator;
    return int32_t((uint32_t(numerator) * 1000 + den / 2) / den);
}

bool ReadLayout(const uint8_t* data, size_t size, size_t maxFrames, TLayout& layout)
{
    layout = TLayout{};
    if (size < 8 || std::memcmp(data, PngRead::Signature, 8) != 0)
        return false;
    const auto header = ChunkAt(data, size, 8);
    if (!header || !Is(*header, "IHDR") || header->Length != 13 || !header->CrcOk(data))
        return false;
    std::memcpy(layout.Header, header->Body, 13);
    layout.Width = BigEndian32(header->Body);
    layout.Height = BigEndian32(header->Body + 4);

    bool animated = false, imageData = false;
    uint32_t announced = 0, sequence = 0;
    std::optional<TFrame> current;  // its data still coming
    bool currentIsDefault = false;  // the default image, whose data is the IDAT chunks
    // Keeps the frame whose data is complete.
    auto finish = [&] {
        if (current && !current->Data.empty())
            layout.Frames.push_back(std::move(*current));
        current.reset();
    };
    size_t offset = 8 + 12 + 13;
    while (const auto chunk = ChunkAt(data, size, offset)) {
        offset += 12 + size_t(chunk->Length);
        if (Is(*chunk, "IEND")) {
            finish();
            break;
        }
        if (Is(*chunk, "IDAT")) {
            // acTL counts only before the image data: a still picture's
            // thousands of IDAT chunks need no walking.
            if (!animated)
                break;
            imageData = true;
            if (current && currentIsDefault) {
                if (!chunk->CrcOk(data))
                    break;
                current->Data.push_back({size_t(chunk->Body - data), chunk->Length});
            }
        } else if (!imageData && (Is(*chunk, "PLTE") || Is(*chunk, "tRNS"))) {
            layout.Palette.push_back({chunk->Offset, size_t(chunk->Length) + 12});
        } else if (Is(*chunk, "acTL")) {
            // Only the first, before the image data; libpng drops an
            // ancillary chunk whose CRC is wrong.
            if (animated || imageData || chunk->Length != 8 || !chunk->CrcOk(data))
                continue;
            announced = BigEndian32(chunk->Body);
            layout.Plays = BigEndian32(chunk->Body + 4);
            animated = announced > 0;
        } else if (animated && Is(*chunk, "fcTL")) {
            finish();  // the frame before has all its data
            if (!chunk->CrcOk(data) || BigEndian32(chunk->Body) != sequence++)
                break;
            if (layout.Frames.size() >= announced || layout.Frames.size() >= maxFrames)
                break;
            auto frame = FrameControl(*chunk, layout, layout.Frames.empty());
            // The default image as a frame covers the whole canvas.
            currentIsDefault = !imageData;
            if (!frame || (currentIsDefault && (frame->X || frame->Y || frame->Width != layout.Width
                                                || frame->Height != layout.Height)))
                break;
            current = std::move(frame);
        } else if (animated && Is(*chunk, "fdAT")) {
            if (!current || currentIsDefault || chunk->Length < 4 || !chunk->CrcOk(data)
                || BigEndian32(chunk->Body) != sequence++) {
                current.reset();  // its data is broken off
                break;
            }
            current->Data.push_back({size_t(chunk->Body - data) + 4, size_t(chunk->Length) - 4});
        }
    }
    return animated;
}

} // namespace Apng
