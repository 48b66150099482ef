#include "TiffRead.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "HugePages.h"
#include "Orientation.h"
#include "TiffStrips.h"

namespace TiffRead {
namespace {

tmsize_t Read(thandle_t h, void* buffer, tmsize_t count)
{
    auto* s = static_cast<TSource*>(h);
    if (count < 0)
        return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(count), s->Pos < s->Size ? s->Size - s->Pos : 0);
    std::memcpy(buffer, s->Data + s->Pos, size_t(n));
    s->Pos += n;
    return tmsize_t(n);
}

tmsize_t Write(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t Seek(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<TSource*>(h);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = s->Pos;
    else if (whence == SEEK_END)
        base = s->Size;
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    s->Pos = base + offset;
    return s->Pos;
}

int Close(thandle_t)
{
    return 0;
}

toff_t SizeOf(thandle_t h)
{
    return static_cast<TSource*>(h)->Size;
}

// The data is in memory already: "mapping" it hands libtiff the bytes, which
// it then reads strips and tiles from in place. libtiff 4.5 also refuses
// uncompressed tiles when it reads them through Read instead (its tile
// buffer is rounded up and then taken for a wrong byte count).
int Map(thandle_t h, void** base, toff_t* size)
{
    auto* s = static_cast<TSource*>(h);
    *base = const_cast<uint8_t*>(s->Data);
    *size = s->Size;
    return 1;
}

void Unmap(thandle_t, void*, toff_t) {}

int Quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;  // handled: libtiff's global handlers print nothing
}

// libtiff hands back A B G R words (R first in memory) with the colours
// multiplied by alpha; the viewer wants B, G, R and straight alpha. Puts one
// stored row of them at its upright places in the picture; a row may be put
// onto itself.
void PutRow(const uint8_t* row, int64_t width, uint8_t* picture, TiffOrientation::TRowPlace place, bool alpha)
{
    uint8_t* to = picture + 4 * place.First;
    for (int64_t x = 0; x < width; ++x, to += 4 * place.Step) {
        const uint8_t* p = row + 4 * x;
        uint8_t bgra[4] = {p[2], p[1], p[0], p[3]};
        const uint32_t a = p[3];
        if (alpha && a != 0 && a != 255) {
            for (int c = 0; c < 3; ++c)
                bgra[c] = uint8_t(std::min<uint32_t>(255, (bgra[c] * 255u + a / 2) / a));
        }
        std::memcpy(to, bgra, 4);
    }
}

} // namespace

TIFF* Open(TSource& source)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // No single allocation of libtiff's own above what a picture may take.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(PluginKit::MaxPictureBytes));
    TIFF* tiff = TIFFClientOpenExt("memory", "r", &source, Read, Write, Seek, Close, SizeOf, Map, Unmap,
                                   options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

int ReadPicture(TIFF* tiff, PluginKit::TOutput& out, int threads)
{
    if (const std::optional<TiffStrips::TLayout> layout = TiffStrips::Describe(tiff)) {
        const bool swaps = TiffOrientation::SwapsSides(layout->Orientation);
        const int64_t w = layout->Width, h = layout->Height;
        if (const int r = out.Begin(swaps ? h : w, swaps ? w : h); r != SPI_SUCCESS)
            return r;
        HugePages::Advise(out.Row(0), size_t(out.Stride() * out.Height));
        if (const std::optional<int> result = TiffStrips::Read(tiff, *layout, out, threads))
            return *result;
    }
    return ReadRgba(tiff, out);
}

// libtiff reads the stored rows in bands; an upright file's go straight into
// the picture, any other's through a band of their own and then to their
// upright places. (libtiff's own flips go wrong when a picture is read in
// bands, and it has no quarter turns.)
int ReadRgba(TIFF* tiff, PluginKit::TOutput& out)
{
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff, message))
        return SPI_NOT_SUPPORT;
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tiff, 0, message))
        return SPI_NOT_SUPPORT;
    const int orientation = TiffOrientation::Valid(image.orientation);
    const int64_t w = image.width, h = image.height;
    const bool swaps = TiffOrientation::SwapsSides(orientation);
    // The strip path may have begun the picture already, with the same tags.
    int result = out.Width == 0 ? out.Begin(swaps ? h : w, swaps ? w : h)
        : out.Width == (swaps ? h : w) && out.Height == (swaps ? w : h) ? SPI_SUCCESS
                                                                        : SPI_FILE_READ_ERROR;
    if (result == SPI_SUCCESS) {
        HugePages::Advise(out.Row(0), size_t(out.Stride() * out.Height));
        image.req_orientation = image.orientation;  // rows as stored
        const bool alpha = image.alpha != 0;
        const bool upright = orientation == 1;
        // 64 rows, fewer where that would take more than 4 MiB.
        const int64_t band = std::clamp<int64_t>((int64_t(4) << 20) / (w * 4), 1, 64);
        std::vector<uint32_t> rows(upright ? 0 : size_t(band * w));
        for (int64_t y = 0; y < h && result == SPI_SUCCESS; y += band) {
            const int64_t n = std::min(band, h - y);
            uint8_t* raster = upright ? out.Row(y) : reinterpret_cast<uint8_t*>(rows.data());
            image.row_offset = int(y);
            image.col_offset = 0;
            if (!TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(raster), uint32_t(w), uint32_t(n))) {
                result = SPI_FILE_READ_ERROR;
                break;
            }
            for (int64_t r = 0; r < n; ++r)
                PutRow(raster + 4 * w * r, w, out.Row(0), TiffOrientation::PlaceRow(orientation, w, h, y + r), alpha);
            if (out.Stopped(y + n, h))
                result = SPI_ABORT;
        }
    }
    TIFFRGBAImageEnd(&image);
    return result;
}

void UprightSize(TIFF* tiff, int64_t& w, int64_t& h, int& depth)
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool swaps = TiffOrientation::SwapsSides(orientation);
    w = swaps ? height : width;
    h = swaps ? width : height;
    depth = int(std::min<uint32_t>(uint32_t(bits) * samples, 32));
}

ProfileKit::TIcc PageProfile(TIFF* tiff)
{
    ProfileKit::TIcc icc;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    const bool described = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        && (photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_YCBCR
            || photometric == PHOTOMETRIC_PALETTE || photometric == PHOTOMETRIC_MINISBLACK);
    if (described && TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &bytes) && bytes
        && length <= SPI_MAX_PROFILE_BYTES)
        icc.assign(bytes, bytes + length);
    return icc;
}

} // namespace TiffRead
