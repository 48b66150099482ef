#pragma once

// libtiff's reading of TIFF data in memory, shared by the still picture and
// the pages: opening, one page's picture upright and its colour profile.

#include <tiffio.h>

#include <cstdint>

#include "PluginKit.h"

namespace TiffRead {

struct TSource {
    const uint8_t* Data;
    uint64_t Size;
    uint64_t Pos;
};

// Opens the data at its first page; null when it is no readable TIFF. The
// source must outlive the TIFF.
TIFF* Open(TSource& source);

// The current page, upright as its Orientation tag says, into out: the
// plain layouts strip by strip on up to threads threads (TiffStrips, 0
// meaning one per core), any other and any damaged one through ReadRgba.
int ReadPicture(TIFF* tiff, PluginKit::TOutput& out, int threads = 0);

// The current page through libtiff's RGBA interface, which reads every
// layout that libtiff knows; into out as it is, or begun by it.
int ReadRgba(TIFF* tiff, PluginKit::TOutput& out);

// The current page's upright size and its bits per pixel (at most 32).
void UprightSize(TIFF* tiff, int64_t& w, int64_t& h, int& depth);

// The current page's ICC profile where it describes the colours
// ReadPicture delivers. libtiff's RGBA interface turns CMYK, Lab and the
// like into RGB of its own, which that page's profile does not describe:
// those pages go out as sRGB (empty).
ProfileKit::TIcc PageProfile(TIFF* tiff);

} // namespace TiffRead
