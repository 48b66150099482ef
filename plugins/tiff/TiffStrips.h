#pragma once

// The plain layouts read strip by strip on every core: 8-bit RGB and grey
// pages in strips with their samples interleaved, whatever their
// compression and predictor. Strips are independent, so each thread opens a
// TIFF handle of its own on the same data, takes the next strip, decodes it
// and puts its rows at their upright places in the picture, as the RGBA
// path (TiffRead) would put them.

#include <tiffio.h>

#include <optional>

#include "PluginKit.h"

namespace TiffStrips {

struct TLayout {
    uint32_t Width = 0, Height = 0;
    uint32_t RowsPerStrip = 0;
    int Orientation = 1;
    int Samples = 3;      // 3 for RGB, 1 for grey
    bool Inverted = false;  // grey with 0 as white
};

// The current page's layout where this module reads it.
std::optional<TLayout> Describe(TIFF* tiff);

// Reads the current page into out (begun with the upright size) on up to
// threads threads, 0 meaning one per core. The result, or nothing when a
// strip does not decode: the caller then reads the page its own way, which
// judges the damage.
std::optional<int> Read(TIFF* tiff, const TLayout& layout, PluginKit::TOutput& out, int threads);

} // namespace TiffStrips
