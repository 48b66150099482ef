/*
 * Picks one entry of an icon or cursor directory for a square target size and returns it as an
 * opaque picture of exactly that size. Each directory entry whose bounds fit the data is probed
 * for its size and depth, filtered by the picture limits and ranked by Better. The entries are
 * then rendered in rank order until one succeeds; that one is flattened onto the background colour
 * and scaled to the target.
 */
#include "decode/IcoDecoder.h"

#include <algorithm>
#include <vector>

#include "decode/BmpDecoder.h"
#include "decode/PictureLimits.h"
#include "platform/ColorRef.h"

namespace IcoDecoder {
namespace {

constexpr size_t DirHeaderSize = 6;  // ICONDIR: reserved, type, count
constexpr size_t DirEntrySize = 16;  // ICONDIRENTRY
const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Directory fields are little-endian; BigU32 serves the PNG IHDR fields, which are big-endian.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t BigU32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// One entry that passed the probe and the limits; index keeps the directory order for ties.
struct Candidate {
    const uint8_t* data;
    size_t size;
    int64_t width;
    int64_t height;
    int depth;
    bool png;
    size_t index;
};

// Looks at one entry's data: PNG (size from IHDR) or a DIB (size and depth
// from its header). False for data that is neither.
bool Probe(Candidate& c)
{
    // IHDR begins at offset 8 with its length; its type is at 12, width at 16, height at 20. PNG
    // counts as depth 32, so it ranks with the deepest DIBs.
    if (c.size >= 8 && std::equal(PngSignature, PngSignature + 8, c.data)) {
        // Signature, then the IHDR chunk: length, "IHDR", width, height.
        if (c.size < 24 || !std::equal(c.data + 12, c.data + 16, "IHDR"))
            return false;
        c.png = true;
        c.width = BigU32(c.data + 16);
        c.height = BigU32(c.data + 20);
        c.depth = 32;
        return true;
    }
    int w = 0, h = 0, bits = 0;
    if (!BmpDecoder::IconDibInfo(c.data, c.size, &w, &h, &bits))
        return false;
    c.png = false;
    c.width = w;
    c.height = h;
    c.depth = bits;
    return true;
}

// Smaller is better: exact size, then larger ones (the smallest first), then
// smaller ones (the largest first); within one size the deeper colour; then
// the order of the directory.
bool Better(const Candidate& a, const Candidate& b, int target)
{
    // With target 32: 32 x 32 gives 0, 48 x 48 gives 1, while 16 x 16 and 48 x 16 give 2.
    auto sizeClass = [target](const Candidate& c) {
        if (c.width == target && c.height == target)
            return 0;
        return (c.width >= target && c.height >= target) ? 1 : 2;
    };
    const int ca = sizeClass(a), cb = sizeClass(b);
    if (ca != cb)
        return ca < cb;
    const int64_t areaA = a.width * a.height, areaB = b.width * b.height;
    if (areaA != areaB)
        return ca == 1 ? areaA < areaB : areaA > areaB;
    if (a.depth != b.depth)
        return a.depth > b.depth;
    return a.index < b.index;
}

// Rounded mix of colour and background by alpha: a = 255 gives c, a = 0 gives back; c = 255, back
// = 0, a = 128 gives (32640 + 127) / 255 = 128.
uint32_t Blend(uint32_t c, uint32_t back, uint32_t a)
{
    return (c * a + back * (255 - a) + 127) / 255;
}

// Draws the entry at its own size on the background; null on failure.
QImage Render(const Candidate& c, QRgb back, int64_t maxPixels)
{
    QImage canvas;
    if (c.png) {
        QImage png;
        if (!png.loadFromData(c.data, qsizetype(c.size), "PNG") || png.width() != c.width
            || png.height() != c.height)
            return QImage();
        // Straight alpha, so each channel is blended unscaled.
        png.convertTo(QImage::Format_ARGB32);
        canvas = PictureLimits::NewPicture(c.width, c.height);
        if (canvas.isNull())
            return QImage();
        for (int y = 0; y < png.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(png.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            for (int x = 0; x < png.width(); ++x) {
                const uint32_t a = qAlpha(s[x]);
                d[x] = qRgb(Blend(qRed(s[x]), qRed(back), a), Blend(qGreen(s[x]), qGreen(back), a),
                            Blend(qBlue(s[x]), qBlue(back), a));
            }
        }
        return canvas;
    }

    const BmpDecoder::IconImage icon = BmpDecoder::DecodeIconDib(c.data, c.size, maxPixels);
    if (icon.colour.isNull())
        return QImage();
    canvas = PictureLimits::NewPicture(icon.colour.width(), icon.colour.height());
    if (canvas.isNull())
        return QImage();
    const int w = icon.colour.width();
    for (int y = 0; y < icon.colour.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(icon.colour.constScanLine(y));
        // The mask holds one byte per pixel, row by row.
        const uint8_t* m = icon.mask.data() + size_t(y) * size_t(w);
        QRgb* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (icon.alpha) {
                const uint32_t a = qAlpha(s[x]);
                d[x] = qRgb(Blend(qRed(s[x]), qRed(back), a), Blend(qGreen(s[x]), qGreen(back), a),
                            Blend(qBlue(s[x]), qBlue(back), a));
            } else {
                // AND/XOR icon: where the mask is set, the background is XORed with the colour, so
                // a black pixel shows the background and a white one on white gives black;
                // elsewhere the colour stands. The top byte is forced opaque.
                d[x] = 0xFF000000u | ((m[x] ? back : 0u) ^ s[x]);
            }
        }
    }
    return canvas;
}

} // namespace

QImage Decode(const uint8_t* data, size_t size, uint32_t backColor, int iconSize, int64_t maxPixels)
{
    if (!data || size < DirHeaderSize || iconSize <= 0)
        return QImage();
    const uint16_t type = U16(data + 2);
    const size_t count = U16(data + 4);
    // Reserved must be 0 and type 1 (icon) or 2 (cursor); dividing instead of multiplying count by
    // 16 cannot overflow.
    if (U16(data) != 0 || (type != 1 && type != 2) || count == 0
        || (size - DirHeaderSize) / DirEntrySize < count)
        return QImage();

    std::vector<Candidate> candidates;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + DirHeaderSize + i * DirEntrySize;
        const size_t bytes = U32(e + 8);
        const size_t offset = U32(e + 12);
        // Testing offset before bytes > size - offset keeps the subtraction from wrapping.
        if (bytes == 0 || offset > size || bytes > size - offset)
            continue;
        Candidate c{data + offset, bytes, 0, 0, 0, false, i};
        if (Probe(c) && c.width > 0 && c.height > 0 && c.width <= PictureLimits::MaxSide
            && c.height <= PictureLimits::MaxSide && c.width * c.height <= maxPixels)
            candidates.push_back(c);
    }
    std::sort(candidates.begin(), candidates.end(),
              [iconSize](const Candidate& a, const Candidate& b) { return Better(a, b, iconSize); });

    const QRgb back = ColorRef::ToRgb(backColor);
    for (const Candidate& c : candidates) {
        QImage picture = Render(c, back, maxPixels);
        if (picture.isNull())
            continue;
        // Stretched without keeping the aspect, so a non-square entry fills the square.
        if (picture.width() != iconSize || picture.height() != iconSize)
            picture = picture.scaled(iconSize, iconSize, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
        // Every pixel is already opaque after blending or masking.
        picture.convertTo(QImage::Format_RGB32);
        return picture;
    }
    // Null when no entry could be rendered.
    return QImage();
}

} // namespace IcoDecoder
