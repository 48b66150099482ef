#pragma once

// The preview export of our plug-ins (GetPicturePreview, see SusiePlugin.h):
// the rules every format's preview obeys (big enough, of the picture's
// aspect ratio, smaller than the picture) are checked here, once.

#include <cstdint>

#include "PluginKit.h"

namespace PreviewKit {

// Whether a preview of w × h stands for a picture of fullW × fullH: the
// same shape within the rounding of two preview pixels per side, and at
// least minLongSide pixels on its longer side.
bool Acceptable(int64_t w, int64_t h, int64_t fullW, int64_t fullH, int32_t minLongSide);

} // namespace PreviewKit

// A format supplies:
//   int Preview(const uint8_t* data, size_t size, int32_t minLongSide, PluginKit::TOutput& out,
//               int64_t& fullW, int64_t& fullH)
// SPI_SUCCESS with out filled and the picture's size (as GetPicture delivers
// it), SPI_NOT_SUPPORT when it has no cheap preview.
#define SPI_PREVIEW_PLUGIN(Format)                                                                 \
    extern "C" SPI_EXPORT int GetPicturePreview(const char* buf, intptr_t len, unsigned flag,      \
                                                int32_t minLongSide, HLOCAL* pHBInfo, HLOCAL* pHBm, \
                                                int32_t* lpFullWidth, int32_t* lpFullHeight)       \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!pHBInfo || !pHBm || !lpFullWidth || !lpFullHeight || minLongSide < 0)             \
                return SPI_OTHER_ERROR;                                                            \
            PluginKit::TInput input;                                                               \
            if (const int r = PluginKit::ReadInput(buf, len, flag, input); r != SPI_SUCCESS)       \
                return r;                                                                          \
            PluginKit::TOutput out(nullptr, 0);                                                    \
            int64_t fullW = 0, fullH = 0;                                                          \
            if (Format::Preview(input.Data, input.Size, minLongSide, out, fullW, fullH) != SPI_SUCCESS \
                || !PluginKit::Fits(fullW, fullH)                                                  \
                || !PreviewKit::Acceptable(out.Width, out.Height, fullW, fullH, minLongSide))      \
                return SPI_NOT_SUPPORT;                                                            \
            *lpFullWidth = int32_t(fullW);                                                         \
            *lpFullHeight = int32_t(fullH);                                                        \
            out.Release(pHBInfo, pHBm);                                                            \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }
