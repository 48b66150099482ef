#pragma once

// A plug-in whose codec libraries load on first use. The .spi that the
// viewer loads answers GetPluginInfo and IsSupported itself, from its texts
// and a signature check; every other export is forwarded to the codec module
// (<name>-codec.so beside the .spi, the plug-in built whole), which is
// opened at the first such call. So a start that only asks which plug-in
// reads a file maps no codec library and runs none of their initialisers.
// A missing or broken codec module makes the forwarded calls fail as for
// data the plug-in does not read.

#include "PluginKit.h"

namespace ForwardKit {

// The codec module's export `name`, or null when it or the module is
// missing. The module (found beside the .spi that holds this code) is opened
// once, by the first caller; the others wait for it.
void* Export(const char* module, const char* name);

} // namespace ForwardKit

// The exports forwarded: the parameters, the arguments and the answer when
// the codec module or its export is missing. Adding an export: one line here.
#define SPI_FORWARDED_GetPictureInfo                                                               \
    (const char* buf, intptr_t len, unsigned flag, PictureInfo* info), (buf, len, flag, info), SPI_NOT_SUPPORT
#define SPI_FORWARDED_GetPicture                                                                   \
    (const char* buf, intptr_t len, unsigned flag, HLOCAL* info, HLOCAL* bits, SPI_PROGRESS progress, intptr_t data), \
        (buf, len, flag, info, bits, progress, data), SPI_NOT_SUPPORT
#define SPI_FORWARDED_GetPictureProfile                                                            \
    (const char* buf, intptr_t len, unsigned flag, HLOCAL* profile), (buf, len, flag, profile), SPI_NOT_SUPPORT
#define SPI_FORWARDED_GetPictureOrientation                                                        \
    (const char* buf, intptr_t len, unsigned flag, int32_t* orientation, int32_t* applied),        \
        (buf, len, flag, orientation, applied), SPI_NOT_SUPPORT
#define SPI_FORWARDED_GetPicturePreview                                                            \
    (const char* buf, intptr_t len, unsigned flag, int32_t minLongSide, HLOCAL* info, HLOCAL* bits, int32_t* fullWidth, \
     int32_t* fullHeight),                                                                         \
        (buf, len, flag, minLongSide, info, bits, fullWidth, fullHeight), SPI_NOT_SUPPORT
#define SPI_FORWARDED_OpenFrames                                                                   \
    (const char* buf, intptr_t len, unsigned flag, void** frames, SPI_FrameSetInfo* info),         \
        (buf, len, flag, frames, info), SPI_NOT_SUPPORT
#define SPI_FORWARDED_GetFrame                                                                     \
    (void* frames, int32_t index, HLOCAL* info, HLOCAL* bits, int32_t* delay, SPI_PROGRESS progress, intptr_t data), \
        (frames, index, info, bits, delay, progress, data), SPI_OTHER_ERROR
#define SPI_FORWARDED_CloseFrames (void* frames), (frames), SPI_OTHER_ERROR
#define SPI_FORWARDED_ConfigurationDlg (void* parent, int fnc), (parent, fnc), SPI_NO_FUNCTION

// SPI_FORWARD(module, GetPicture) defines the export GetPicture of the .spi.
#define SPI_FORWARD(module, name) SPI_FORWARD_EXPAND(module, name, SPI_FORWARDED_##name)
#define SPI_FORWARD_EXPAND(module, name, ...) SPI_FORWARD_DEFINE(module, name, __VA_ARGS__)
#define SPI_FORWARD_DEFINE(module, name, params, args, missing)                                    \
    extern "C" SPI_EXPORT int name params                                                          \
    {                                                                                              \
        using TExport = int(*) params;                                                             \
        static const auto call = reinterpret_cast<TExport>(ForwardKit::Export(module, #name));     \
        return call ? call args : missing;                                                         \
    }

// A format's front supplies
//   bool Sniff(const uint8_t* header, size_t size)   // size = SPI_HEADER_SIZE
//   std::string Codec()                              // "libheif 1.15.1", as built
// and gets GetPluginInfo and IsSupported.
#define SPI_FRONT_PLUGIN(Format, texts)                                                           \
    extern "C" SPI_EXPORT int GetPluginInfo(int infono, char* buf, int buflen)                    \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            return PluginKit::InfoText(texts, int(sizeof(texts) / sizeof(texts[0])), Format::Codec(), \
                                       infono, buf, buflen);                                       \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int IsSupported(const char*, const void* dw)                            \
    {                                                                                              \
        return dw && Format::Sniff(static_cast<const uint8_t*>(dw), SPI_HEADER_SIZE) ? 1 : 0;      \
    }
