#pragma once

// The orientation export of our plug-ins (GetPictureOrientation, see
// SusiePlugin.h) and the reading of the EXIF orientation (TIFF tag 0x0112 of
// IFD0) from the EXIF blocks that PNG (eXIf) and WebP (EXIF) carry.

#include <cstddef>
#include <cstdint>

#include "PluginKit.h"

namespace OrientationKit {

struct TOrientation {
    int Value = 0;         // 1-8; 0: the data carries none
    bool Applied = false;  // the codec delivers the pixels turned already
};

// The orientation in a TIFF-structured EXIF block, which may start with the
// "Exif\0\0" of a JPEG segment; 0 when absent, unreadable or outside 1-8.
int FromExifBlock(const uint8_t* block, size_t size);

} // namespace OrientationKit

// A format supplies:
//   OrientationKit::TOrientation Orientation(const uint8_t* data, size_t size)
#define SPI_ORIENTATION_PLUGIN(Format)                                                            \
    extern "C" SPI_EXPORT int GetPictureOrientation(const char* buf, intptr_t len, unsigned flag, \
                                                    int32_t* lpOrientation, int32_t* lpApplied)   \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!lpOrientation || !lpApplied)                                                      \
                return SPI_OTHER_ERROR;                                                            \
            *lpOrientation = 1;                                                                    \
            *lpApplied = 0;                                                                        \
            PluginKit::TInput input;                                                               \
            if (const int r = PluginKit::ReadInput(buf, len, flag, input); r != SPI_SUCCESS)       \
                return r;                                                                          \
            const OrientationKit::TOrientation o = Format::Orientation(input.Data, input.Size);    \
            if (o.Value < 1 || o.Value > 8)                                                        \
                return SPI_NOT_SUPPORT;                                                            \
            *lpOrientation = o.Value;                                                              \
            *lpApplied = o.Applied ? 1 : 0;                                                        \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }
