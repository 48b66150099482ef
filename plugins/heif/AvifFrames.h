#pragma once

// AVIF image sequences, which libheif reads only as their still picture: the
// frames come from libavif.

#include <memory>

#include "FrameKit.h"

namespace AvifFrames {

// Whether the ISO box file names AVIF among its brands (still or sequence);
// only then is libavif asked.
bool NamesAvif(const uint8_t* data, size_t size);

// The sequence's frames from its headers: SPI_NOT_SUPPORT for a file of one
// picture.
int Open(const uint8_t* data, size_t size, SPI_FrameSetInfo& info, std::unique_ptr<PluginKit::TFrameSource>& source);

} // namespace AvifFrames
