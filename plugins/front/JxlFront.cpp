// The JPEG XL plug-in as the viewer loads it: names itself and recognises
// JPEG XL data without libjxl; the rest is jxl-codec.so (jxl/).

#include <jxl/version.h>

#include <cstring>

#include "ForwardKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin JPEG XL plug-in 1.0", "*.jxl", "JPEG XL"};

constexpr const char* Module = "jxl-codec.so";

#define JXL_TEXT(x) #x
#define JXL_DOTTED(a, b, c) JXL_TEXT(a) "." JXL_TEXT(b) "." JXL_TEXT(c)

struct TJxlFront {
    static std::string Codec()
    {
        return "libjxl " JXL_DOTTED(JPEGXL_MAJOR_VERSION, JPEGXL_MINOR_VERSION, JPEGXL_PATCH_VERSION);
    }

    // A bare codestream (FF 0A) or the container's signature box.
    static bool Sniff(const uint8_t* header, size_t size)
    {
        static const uint8_t Container[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
        return (size >= 2 && header[0] == 0xFF && header[1] == 0x0A)
            || (size >= sizeof(Container) && std::memcmp(header, Container, sizeof(Container)) == 0);
    }
};

} // namespace

SPI_FRONT_PLUGIN(TJxlFront, Texts)
SPI_FORWARD(Module, GetPictureInfo)
SPI_FORWARD(Module, GetPicture)
SPI_FORWARD(Module, GetPictureProfile)
SPI_FORWARD(Module, GetPictureOrientation)
SPI_FORWARD(Module, GetPicturePreview)
SPI_FORWARD(Module, OpenFrames)
SPI_FORWARD(Module, GetFrame)
SPI_FORWARD(Module, CloseFrames)
SPI_FORWARD(Module, ConfigurationDlg)
