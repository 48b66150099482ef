#pragma once

// Where an APNG's frames lie. Debian's libpng reads no animation chunks, so
// the walk over acTL, fcTL and fdAT is ours: sequence numbers in order, the
// chunks' CRCs checked, each frame's region within the canvas. The walk
// reads chunk headers and checks CRCs only; no pixel is decoded here.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Apng {

// The PNG CRC-32 of size bytes, continuing crc.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0);

uint32_t BigEndian32(const uint8_t* p);

enum class TDispose : uint8_t { None, Background, Previous };
enum class TBlend : uint8_t { Source, Over };

// Bytes of the file: where they start and how many.
struct TSpan {
    size_t Offset;
    size_t Size;
};

struct TFrame {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    int32_t DelayMs = 0;
    TDispose Dispose = TDispose::None;
    TBlend Blend = TBlend::Source;
    std::vector<TSpan> Data;  // the compressed image data of its IDAT or fdAT chunks
};

struct TLayout {
    uint32_t Width = 0, Height = 0;  // the canvas
    uint32_t Plays = 0;              // 0: forever
    uint8_t Header[13] = {};         // the IHDR chunk's data
    std::vector<TSpan> Palette;      // the PLTE and tRNS chunks, whole
    std::vector<TFrame> Frames;
};

// The frames of a PNG with an acTL chunk before its image data, at most
// maxFrames of them and no more than acTL announces. A chunk that breaks the
// rules (a sequence number out of order, a bad CRC, a region beyond the
// canvas, data cut short) ends the frames before it; the frames up to there
// stay. False for data that is no animated PNG.
bool ReadLayout(const uint8_t* data, size_t size, size_t maxFrames, TLayout& layout);

// An fcTL delay as milliseconds: numerator over denominator seconds, a
// denominator of 0 meaning hundredths.
int32_t DelayMs(uint16_t numerator, uint16_t denominator);

} // namespace Apng
