// The TIFF plug-in (libtiff): strips and tiles, the compressions and
// photometric interpretations that libtiff's RGBA interface reads, 8 and
// 16 bits; the first page of a multi-page file as the still picture, every
// page through the frame exports, upright as its Orientation tag says. The
// first page's ICC profile is handed to the viewer where it describes the
// colours libtiff delivers.

#include <memory>
#include <string>

#include "TiffPages.h"
#include "TiffRead.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin TIFF plug-in 1.0", "*.tif;*.tiff", "TIFF"};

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
        TiffRead::TSource source{data, size, 0};
        const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TiffRead::Open(source), TIFFClose);
        if (!tiff)
            return SPI_NOT_SUPPORT;
        TiffRead::UprightSize(tiff.get(), w, h, depth);
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        if (!Sniff(data, size))
            return SPI_NOT_SUPPORT;
        TiffRead::TSource source{data, size, 0};
        const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TiffRead::Open(source), TIFFClose);
        if (!tiff)
            return SPI_NOT_SUPPORT;
        return TiffRead::ReadPicture(tiff.get(), out);
    }

    // The ICC profile of the page that Decode reads.
    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        if (!Sniff(data, size))
            return {};
        TiffRead::TSource source{data, size, 0};
        const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TiffRead::Open(source), TIFFClose);
        return tiff ? TiffRead::PageProfile(tiff.get()) : ProfileKit::TIcc{};
    }

    static int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
                          std::unique_ptr<PluginKit::TFrameSource>& source)
    {
        if (!Sniff(data, size))
            return SPI_NOT_SUPPORT;
        return TiffPages::OpenFrames(data, size, info, source);
    }
};

} // namespace

SPI_IMAGE_PLUGIN(TTiff, Texts)
SPI_FRAMES_PLUGIN(TTiff)
