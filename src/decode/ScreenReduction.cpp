/*
 * Averages a 32-bit picture down by an integer factor. For each output row it sums every channel
 * byte of a band of source rows into per-column totals, then divides each total by its block's
 * pixel count, rounded to nearest. It handles a pixel's four bytes without knowing their order, so
 * each accepted format keeps its layout.
 */
#include "decode/ScreenReduction.h"

#include <QColorSpace>

#include <vector>

#include "decode/JpegDecoder.h"

namespace ScreenReduction {

namespace {

bool ThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage Reduced(const QImage& picture, int denominator)
{
    if (denominator <= 1 || picture.isNull() || !ThirtyTwoBit(picture.format()))
        return picture;
    const int w = picture.width(), h = picture.height();
    const QSize size = JpegDecoder::ScaledSize(picture.size(), denominator);
    QImage out(size, picture.format());
    if (out.isNull())
        return picture;  // no memory for it: the full picture serves
    // Sums of each channel per output column, one band of source rows at a
    // time.
    std::vector<uint32_t> sums(size_t(size.width()) * 4);
    for (int oy = 0; oy < size.height(); ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = oy * denominator, y1 = std::min(h, y0 + denominator);
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(picture.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // Source column x adds into output column x / denominator: for a width of 5 and a
                // denominator of 2, columns 0–1, 2–3 and 4 feed three totals.
                uint32_t* s = &sums[size_t(x / denominator) * 4];
                const uint8_t* p = row + size_t(x) * 4;
                s[0] += p[0];
                s[1] += p[1];
                s[2] += p[2];
                s[3] += p[3];
            }
        }
        auto* dst = reinterpret_cast<uint8_t*>(out.scanLine(oy));
        for (int ox = 0; ox < size.width(); ++ox) {
            const int x0 = ox * denominator;
            // The count is clipped at the edges, so in that example the last column averages over
            // a width of 1.
            const uint32_t count = uint32_t((std::min(w, x0 + denominator) - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                dst[ox * 4 + c] = uint8_t((sums[size_t(ox) * 4 + c] + count / 2) / count);
        }
    }
    out.setColorSpace(picture.colorSpace());
    return out;
}

} // namespace ScreenReduction
