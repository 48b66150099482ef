// The PNG plug-in (libpng; libdeflate inflates the IDAT stream of
// non-interlaced pictures whole, PngRead): every colour type and bit depth,
// palettes with tRNS, Adam7 interlacing; 16-bit samples are scaled to 8. Gamma and colour
// chunks are not applied; an iCCP profile is handed to the viewer, which
// converts the colours. An APNG's frames play through the frame exports;
// the still picture is its default image.

#include <png.h>

#include <cstring>

#include "ApngFrames.h"
#include "ApngLayout.h"
#include "OrientationKit.h"
#include "PngRead.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin PNG plug-in 1.0", "*.png", "PNG"};

struct TPng {
    static std::string Codec() { return std::string("libpng ") + png_get_libpng_ver(nullptr); }

    static bool Sniff(const uint8_t* header, size_t size)
    {
        return size >= 8 && std::memcmp(header, PngRead::Signature, 8) == 0;
    }

    // Width and height from the IHDR chunk, which must come first.
    static int Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
    {
        if (size < 33 || !Sniff(data, size) || std::memcmp(data + 12, "IHDR", 4) != 0)
            return SPI_NOT_SUPPORT;
        w = Apng::BigEndian32(data + 16);
        h = Apng::BigEndian32(data + 20);
        const int colorType = data[25];
        depth = (colorType & PNG_COLOR_MASK_ALPHA) ? 32 : 24;
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        if (!Sniff(data, size))
            return SPI_NOT_SUPPORT;
        return PngRead::Decode(data, size, out);
    }

    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        if (!Sniff(data, size))
            return {};
        return PngRead::Profile(data, size);
    }

    // The eXIf chunk's orientation; libpng leaves it to the viewer. The
    // chunks are walked by their lengths, their data is not read.
    static OrientationKit::TOrientation Orientation(const uint8_t* data, size_t size)
    {
        if (!Sniff(data, size))
            return {};
        for (size_t at = 8; at <= size && size - at >= 12;) {
            const size_t length = Apng::BigEndian32(data + at);
            if (length > size - at - 12)
                break;
            if (std::memcmp(data + at + 4, "eXIf", 4) == 0)
                return {OrientationKit::FromExifBlock(data + at + 8, length), false};
            if (std::memcmp(data + at + 4, "IEND", 4) == 0)
                break;
            at += 12 + length;
        }
        return {};
    }

    static int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
                          std::unique_ptr<PluginKit::TFrameSource>& source)
    {
        return Apng::OpenFrames(data, size, info, source);
    }
};

} // namespace

SPI_IMAGE_PLUGIN(TPng, Texts)
SPI_FRAMES_PLUGIN(TPng)
SPI_ORIENTATION_PLUGIN(TPng)
