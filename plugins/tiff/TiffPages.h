#pragma once

// The pages of a TIFF of several directories, each read as the still
// picture reads the first: its own size, upright, the same colour rules.

#include <memory>

#include "FrameKit.h"

namespace TiffPages {

// The page set of the data: the directories libtiff can read, counted up
// to SPI_MAX_FRAMES (libtiff refuses a directory chain that loops);
// SPI_NOT_SUPPORT for one page.
int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
               std::unique_ptr<PluginKit::TFrameSource>& source);

} // namespace TiffPages
