#pragma once

// The colour profiles our plug-ins hand over with GetPictureProfile: the
// pixels always go out as B, G, R, so the profile must describe RGB. Built
// and checked with littleCMS.

#include <cstdint>
#include <vector>

#include "SusiePlugin.h"

namespace ProfileKit {

using TIcc = std::vector<uint8_t>;

// The profile for pixels that go out as RGB: an RGB profile as it is, a
// gray one turned into the RGB profile of the same tone curve (a gray
// picture goes out with R = G = B), anything else (CMYK, Lab, unreadable)
// none, so that the pixels count as sRGB.
TIcc ForRgbPixels(const TIcc& icc);

// The tone curves that coded colour (HEIF, AVIF) names.
enum class TCurve { Srgb, Linear, Gamma22, Gamma28 };

// A matrix/curve RGB profile from the chromaticities of the primaries and
// the white point (x, y pairs: red, green, blue, white) and a curve; empty
// when littleCMS refuses them.
TIcc FromPrimaries(const float xy[8], TCurve curve, const char* description);

// Hands the profile over in a LocalAlloc block: SPI_SUCCESS, SPI_NOT_SUPPORT
// for none (or one beyond the viewer's bound), SPI_NO_MEMORY.
int HandOver(const TIcc& icc, HLOCAL* block);

} // namespace ProfileKit
