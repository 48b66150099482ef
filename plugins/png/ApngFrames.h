#pragma once

// An APNG's frames composited onto the canvas: each frame decoded by libpng
// from a PNG stream made of it (the file's IHDR with the frame's size, its
// palette chunks and the frame's data as IDAT), then blended and disposed
// of as its fcTL says. The canvas is kept between frames, so the next frame
// costs one decode; any other goes back to the first.

#include <memory>

#include "FrameKit.h"

namespace Apng {

// The frame set of the data (headers only), SPI_NOT_SUPPORT for a PNG of
// fewer than two playable frames.
int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
               std::unique_ptr<PluginKit::TFrameSource>& source);

} // namespace Apng
