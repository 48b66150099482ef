// The HEIF plug-in as the viewer loads it: names itself and recognises HEIF
// and AVIF data without libheif; the rest is heif-codec.so (heif/).

#include <libheif/heif_version.h>

#include <algorithm>
#include <cstring>

#include "ForwardKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin HEIF plug-in 1.0",
                             "*.heic;*.heif;*.hif", "HEIF", "*.avif", "AVIF"};

constexpr const char* Module = "heif-codec.so";

bool Brand(const uint8_t* at, const char* brand) { return std::memcmp(at, brand, 4) == 0; }

struct THeifFront {
    static std::string Codec() { return "libheif " LIBHEIF_VERSION; }

    // What the codec module accepts: an ISO box file whose major brand is
    // one that libheif reads (heic, heix, avif, or the general mif1), or
    // that names AVIF (a still or a sequence) among any of its brands.
    static bool Sniff(const uint8_t* header, size_t size)
    {
        if (size < 16 || !Brand(header + 4, "ftyp"))
            return false;
        const uint8_t* major = header + 8;
        if (Brand(major, "heic") || Brand(major, "heix") || Brand(major, "avif") || Brand(major, "mif1"))
            return true;
        const uint32_t box = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 | uint32_t(header[2]) << 8 | header[3];
        const size_t end = std::min<size_t>(box, size);
        for (size_t at = 8; at + 4 <= end; at += 4) {
            if (at != 12 && (Brand(header + at, "avif") || Brand(header + at, "avis")))
                return true;  // 12: the minor version
        }
        return false;
    }
};

} // namespace

SPI_FRONT_PLUGIN(THeifFront, Texts)
SPI_FORWARD(Module, GetPictureInfo)
SPI_FORWARD(Module, GetPicture)
SPI_FORWARD(Module, GetPictureProfile)
SPI_FORWARD(Module, GetPicturePreview)
SPI_FORWARD(Module, OpenFrames)
SPI_FORWARD(Module, GetFrame)
SPI_FORWARD(Module, CloseFrames)
SPI_FORWARD(Module, ConfigurationDlg)
