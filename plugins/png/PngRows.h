#pragma once

// The rows of a non-interlaced PNG once its IDAT stream is inflated: each
// row unfiltered against the one before and converted into the picture's
// B, G, R, straight alpha, 8 bits, as libpng's transforms in PngRead would
// deliver them (palette and tRNS expanded, low grey depths replicated,
// 16 bits scaled as png_set_scale_16 scales them).

#include <array>
#include <cstddef>
#include <cstdint>

namespace PngRows {

struct TFormat {
    uint32_t Width = 0;
    int ColourType = 0;  // PNG_COLOR_TYPE_*
    int Depth = 8;       // bits per sample
    // Palette colours as B, G, R, alpha (tRNS applied); indices the palette
    // lacks are opaque black, as libpng leaves them.
    std::array<uint8_t, 256 * 4> Palette{};
    // The tRNS key of grey and RGB pictures (the samples at full depth).
    bool HasKey = false;
    uint16_t Key[3] = {};
};

// Bytes of one stored row without its filter byte; 0 for a format this
// module does not read.
size_t RowBytes(const TFormat& format);

// Undoes the row's filter in place (row: filter byte, then RowBytes bytes;
// prior: the previous row unfiltered without its filter byte, zeros for the
// first). False for an unknown filter type.
bool Unfilter(uint8_t* row, const uint8_t* prior, size_t rowBytes, int bytesPerPixel);

// Bytes per complete pixel, at least 1, as the filters count them.
int FilterStep(const TFormat& format);

// One unfiltered row (without its filter byte) into Width output pixels.
void Convert(const TFormat& format, const uint8_t* row, uint8_t* bgra);

} // namespace PngRows
