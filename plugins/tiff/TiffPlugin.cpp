// The TIFF plug-in (libtiff): strips and tiles, the compressions and
// photometric interpretations that libtiff's RGBA interface reads, 8 and
// 16 bits; the first page of a multi-page file, upright as its Orientation
// tag says. That page's ICC profile is handed to the viewer where it
// describes the colours libtiff delivers.

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Orientation.h"
#include "PluginKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin TIFF plug-in 1.0", "*.tif;*.tiff", "TIFF"};

struct TSource {
    const uint8_t* Data;
    uint64_t Size;
    uint64_t Pos;
};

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

// Opens the first page of the data; null when it is no readable TIFF.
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

// libtiff reads the stored rows in bands; an upright file's go straight into
// the picture, any other's through a band of their own and then to their
// upright places. (libtiff's own flips go wrong when a picture is read in
// bands, and it has no quarter turns.)
int ReadPicture(TIFF* tiff, PluginKit::TOutput& out)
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
    int result = out.Begin(swaps ? h : w, swaps ? w : h);
    if (result == SPI_SUCCESS) {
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

struct TTiff {
    // libtiff names itself in a banner: "LIBTIFF, Version 4.5.0\nCopyright ...".
    static std::string Codec()
    {
        const std::string banner = TIFFGetVersion();
        const std::string line = banner.substr(0, banner.find('\n'));
        const size_t at = line.rfind(' ');
        return "libtiff " + (at == std::string::npos ? line : line.substr(at + 1));
    }

    static bool Sniff(const uint8_t* header, size_t size)
    {
        if (size < 4)
            return false;
        // Classic TIFF (42) and BigTIFF (43), either byte order.
        const bool le = header[0] == 'I' && header[1] == 'I' && header[3] == 0 && (header[2] == 42 || header[2] == 43);
        const bool be = header[0] == 'M' && header[1] == 'M' && header[2] == 0 && (header[3] == 42 || header[3] == 43);
        return le || be;
    }

    static int Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
    {
        if (!Sniff(data, size))
            return SPI_NOT_SUPPORT;
        TSource source{data, size, 0};
        TIFF* tiff = Open(source);
        if (!tiff)
            return SPI_NOT_SUPPORT;
        uint32_t width = 0, height = 0;
        uint16_t bits = 8, samples = 1;
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
        TIFFClose(tiff);
        // The upright picture's size.
        const bool swaps = TiffOrientation::SwapsSides(orientation);
        w = swaps ? height : width;
        h = swaps ? width : height;
        depth = int(std::min<uint32_t>(uint32_t(bits) * samples, 32));
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        if (!Sniff(data, size))
            return SPI_NOT_SUPPORT;
        TSource source{data, size, 0};
        TIFF* tiff = Open(source);
        if (!tiff)
            return SPI_NOT_SUPPORT;
        const int result = ReadPicture(tiff, out);
        TIFFClose(tiff);
        return result;
    }

    // The ICC profile tag of the page that Decode reads. libtiff's RGBA
    // interface turns CMYK, Lab and the like into RGB of its own, which that
    // page's profile does not describe: those pages go out as sRGB.
    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        ProfileKit::TIcc icc;
        if (!Sniff(data, size))
            return icc;
        TSource source{data, size, 0};
        const std::unique_ptr<TIFF, void (*)(TIFF*)> page(Open(source), TIFFClose);
        TIFF* tiff = page.get();
        if (!tiff)
            return icc;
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
};

} // namespace

SPI_IMAGE_PLUGIN(TTiff, Texts)
