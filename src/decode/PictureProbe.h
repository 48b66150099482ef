#pragma once

// The size a file's picture will take once decoded, read from its header
// alone, so the loader can tell whether a neighbour fits its prefetch budget
// before it spends the time and memory to decode it.

#include <QString>
#include <cstdint>

#include "decode/DecodeParams.h"

namespace PictureProbe {

// Bytes of the decoded picture (four a pixel; a JPEG at the scale its reader
// decodes for the screen); -1 when the header does not tell (a format only
// a plug-in knows, a damaged file, no plain file).
int64_t DecodedBytes(const QString& path, const TDecodeParams& params);

} // namespace PictureProbe
