/*
 * Turns the inflated rows of a non-interlaced PNG into 8-bit B, G, R, alpha pixels. A caller sizes
 * each stored row with RowBytes, undoes its filter in place with Unfilter, passing the FilterStep
 * distance and the previous unfiltered row, and then hands the row to Convert. Convert picks a
 * converter by colour type and depth, and each converter writes four bytes for each of Width
 * pixels. The palette and tRNS key are read from the TFormat on every row, so the format has to be
 * filled in before the first row is converted.
 */
#include "PngRows.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace PngRows {
namespace {

// Samples per pixel for each colour type; 0 for any other type, which makes RowBytes 0 and
// FilterStep 1.
int Channels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 0;
    }
}

// The bit depths PNG allows for each colour type; the default branch covers grey with alpha, RGB
// and RGBA, and also any unknown type, which Channels then rules out.
bool ValidDepth(int colourType, int depth)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PNG_COLOR_TYPE_PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

// png_do_scale_16_to_8: the 16-bit sample rounded to the nearest 8-bit one.
inline uint8_t Scale16(const uint8_t* sample)
{
    int tmp = sample[0];
    // Adds the rounding carry from the low byte: for 0x00FF, (255 - 0 + 128) * 65535 >> 24 is 1,
    // so the result is 1; for 0xFFFF the carry is 0 and 255 stays.
    tmp += ((int(sample[1]) - tmp + 128) * 65535) >> 24;
    return uint8_t(tmp);
}

inline uint16_t Sample16(const uint8_t* p)
{
    // PNG stores samples high byte first.
    return uint16_t(p[0] << 8 | p[1]);
}

inline void Put(uint8_t* to, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    to[0] = b;
    to[1] = g;
    to[2] = r;
    to[3] = a;
}

// Grey of 1, 2 or 4 bits, or palette indices of any depth up to 8.
void ConvertPacked(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    const int depth = f.Depth;
    const int mask = (1 << depth) - 1;
    const int perByte = 8 / depth;
    const bool palette = f.ColourType == PNG_COLOR_TYPE_PALETTE;
    const int scale = 255 / mask;  // 255, 85, 17 or 1: bit replication
    // The key is cut to the depth; -1 when there is none, which no sample can equal.
    const int key = f.HasKey ? (f.Key[0] & mask) : -1;
    for (uint32_t x = 0; x < f.Width; ++x, out += 4) {
        // Pixels are packed from the high bits down: at depth 2, x = 5 lies in byte 1 with shift 8
        // - 2 * 2 = 4.
        const int shift = 8 - depth * (int(x % perByte) + 1);
        const int v = (row[x / perByte] >> shift) & mask;
        if (palette) {
            // v is at most 255 even at depth 8, so the 4-byte entry stays inside the 1024-byte
            // palette.
            std::memcpy(out, &f.Palette[size_t(v) * 4], 4);
        } else {
            // At depth 2, v = 2 becomes 2 * 85 = 170.
            const uint8_t g = uint8_t(v * scale);
            Put(out, g, g, g, v == key ? 0 : 255);
        }
    }
}

void ConvertGrey8(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    // Without a key, -1 matches no byte, so every pixel is opaque.
    const int key = f.HasKey ? (f.Key[0] & 0xFF) : -1;
    for (uint32_t x = 0; x < f.Width; ++x, out += 4)
        Put(out, row[x], row[x], row[x], row[x] == key ? 0 : 255);
}

void ConvertGrey16(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 2) {
        const uint8_t g = Scale16(row);
        // The key is compared with the full 16-bit sample before scaling, so a sample that only
        // scales to the key's 8-bit value stays opaque.
        Put(out, g, g, g, f.HasKey && Sample16(row) == f.Key[0] ? 0 : 255);
    }
}

void ConvertGreyAlpha(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    if (f.Depth == 8) {
        for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 2)
            Put(out, row[0], row[0], row[0], row[1]);
    } else {
        for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 4) {
            const uint8_t g = Scale16(row);
            Put(out, g, g, g, Scale16(row + 2));
        }
    }
}

void ConvertRgb8(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    if (!f.HasKey) {
        for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 3)
            Put(out, row[0], row[1], row[2], 255);
        return;
    }
    // At depth 8 only the low byte of each key sample is compared.
    const int r = f.Key[0] & 0xFF, g = f.Key[1] & 0xFF, b = f.Key[2] & 0xFF;
    for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 3)
        Put(out, row[0], row[1], row[2], row[0] == r && row[1] == g && row[2] == b ? 0 : 255);
}

void ConvertRgb16(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 6) {
        // A pixel is transparent only when all three 16-bit samples equal the key.
        const bool keyed = f.HasKey && Sample16(row) == f.Key[0] && Sample16(row + 2) == f.Key[1]
            && Sample16(row + 4) == f.Key[2];
        Put(out, Scale16(row), Scale16(row + 2), Scale16(row + 4), keyed ? 0 : 255);
    }
}

void ConvertRgba(const TFormat& f, const uint8_t* row, uint8_t* out)
{
    if (f.Depth == 8) {
        for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 4)
            Put(out, row[0], row[1], row[2], row[3]);
    } else {
        for (uint32_t x = 0; x < f.Width; ++x, out += 4, row += 8)
            Put(out, Scale16(row), Scale16(row + 2), Scale16(row + 4), Scale16(row + 6));
    }
}

inline uint8_t Paeth(int a, int b, int c)
{
    // The distances of the predictor a + b - c from a, b and c; ties go to a first, then b, as the
    // Paeth rule orders them.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The filters with the bytes per pixel as a constant, so that the compiler
// keeps a pixel's bytes in registers.
template <int Bpp>
void UnfilterSub(uint8_t* cur, size_t n)
{
    for (size_t i = Bpp; i < n; ++i)
        cur[i] = uint8_t(cur[i] + cur[i - Bpp]);
}

template <int Bpp>
void UnfilterAverage(uint8_t* cur, const uint8_t* prior, size_t n)
{
    // The first Bpp bytes have no left neighbour, which counts as 0; the sums below are formed in
    // int, so they cannot wrap before the halving.
    for (size_t i = 0; i < Bpp && i < n; ++i)
        cur[i] = uint8_t(cur[i] + (prior[i] >> 1));
    for (size_t i = Bpp; i < n; ++i)
        cur[i] = uint8_t(cur[i] + ((cur[i - Bpp] + prior[i]) >> 1));
}

template <int Bpp>
void UnfilterPaeth(uint8_t* cur, const uint8_t* prior, size_t n)
{
    // With no left or upper-left neighbour, the predictor is always the byte above.
    for (size_t i = 0; i < Bpp && i < n; ++i)
        cur[i] = uint8_t(cur[i] + prior[i]);
    for (size_t i = Bpp; i < n; ++i)
        cur[i] = uint8_t(cur[i] + Paeth(cur[i - Bpp], prior[i], prior[i - Bpp]));
}

template <int Bpp>
bool UnfilterAs(uint8_t filter, uint8_t* cur, const uint8_t* prior, size_t n)
{
    switch (filter) {
    // Types 0 to 4 are None, Sub, Up, Average and Paeth; any other type gives false.
    case 0: return true;
    case 1: UnfilterSub<Bpp>(cur, n); return true;
    case 2:
        for (size_t i = 0; i < n; ++i)
            cur[i] = uint8_t(cur[i] + prior[i]);
        return true;
    case 3: UnfilterAverage<Bpp>(cur, prior, n); return true;
    case 4: UnfilterPaeth<Bpp>(cur, prior, n); return true;
    default: return false;
    }
}

} // namespace

size_t RowBytes(const TFormat& f)
{
    if (!ValidDepth(f.ColourType, f.Depth))
        return 0;
    // For example, grey of 1 bit and width 10 gives (10 + 7) / 8 = 2 bytes; RGB of 16 bits and
    // width 3 gives 144 bits, or 18 bytes.
    return (size_t(f.Width) * size_t(Channels(f.ColourType)) * size_t(f.Depth) + 7) / 8;
}

int FilterStep(const TFormat& f)
{
    const int bits = Channels(f.ColourType) * f.Depth;
    // Below one byte per pixel, the filters work byte to byte. Every valid format gives 1, 2, 3,
    // 4, 6 or 8, the widths Unfilter accepts.
    return bits < 8 ? 1 : bits / 8;
}

bool Unfilter(uint8_t* row, const uint8_t* prior, size_t n, int bpp)
{
    // The filter type is the row's first byte; n counts the bytes after it, and prior must hold n
    // bytes.
    const uint8_t filter = row[0];
    uint8_t* cur = row + 1;
    switch (bpp) {
    case 1: return UnfilterAs<1>(filter, cur, prior, n);
    case 2: return UnfilterAs<2>(filter, cur, prior, n);
    case 3: return UnfilterAs<3>(filter, cur, prior, n);
    case 4: return UnfilterAs<4>(filter, cur, prior, n);
    case 6: return UnfilterAs<6>(filter, cur, prior, n);
    case 8: return UnfilterAs<8>(filter, cur, prior, n);
    // Any other width is refused, as an unknown filter type is.
    default: return false;
    }
}

void Convert(const TFormat& f, const uint8_t* row, uint8_t* bgra)
{
    switch (f.ColourType) {
    case PNG_COLOR_TYPE_GRAY:
        if (f.Depth == 8)
            ConvertGrey8(f, row, bgra);
        else if (f.Depth == 16)
            ConvertGrey16(f, row, bgra);
        else
            ConvertPacked(f, row, bgra);
        break;
    case PNG_COLOR_TYPE_PALETTE: ConvertPacked(f, row, bgra); break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: ConvertGreyAlpha(f, row, bgra); break;
    case PNG_COLOR_TYPE_RGB: f.Depth == 8 ? ConvertRgb8(f, row, bgra) : ConvertRgb16(f, row, bgra); break;
    case PNG_COLOR_TYPE_RGB_ALPHA: ConvertRgba(f, row, bgra); break;
    // An unknown colour type leaves bgra untouched.
    default: break;
    }
}

} // namespace PngRows
