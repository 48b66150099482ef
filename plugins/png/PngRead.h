#pragma once

// The reading of a whole PNG stream, shared by the still picture and the
// animation frames: rows B, G, R, straight alpha, 8 bits, and the iCCP
// profile from the chunks before the first IDAT.

#include <cstddef>
#include <cstdint>

#include "PluginKit.h"

namespace PngRead {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Decodes the stream into out (out.Begin with its size). Progress and the
// viewer's stop go to progress when given (a frame decoded into a block of
// its own reports through the frame that the viewer asked for), else to out.
// Non-interlaced pictures whose IDAT stream is sound take the fast path
// (PngRows); libpng reads the others and judges every irregular stream.
int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out, PluginKit::TOutput* progress = nullptr);

// The same through libpng alone: what Decode falls back to, and what the
// tests hold the fast path to.
int DecodeWithLibpng(const uint8_t* data, size_t size, PluginKit::TOutput& out,
                     PluginKit::TOutput* progress = nullptr);

// The iCCP profile unless an sRGB chunk says sRGB; empty otherwise.
ProfileKit::TIcc Profile(const uint8_t* data, size_t size);

} // namespace PngRead
