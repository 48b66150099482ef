#include "PreviewKit.h"

#include <algorithm>
#include <cstdlib>

namespace PreviewKit {

bool Acceptable(int64_t w, int64_t h, int64_t fullW, int64_t fullH, int32_t minLongSide)
{
    if (w <= 0 || h <= 0 || fullW <= 0 || fullH <= 0 || std::max(w, h) < minLongSide)
        return false;
    if (w > fullW || h > fullH)
        return false;
    // w / h against fullW / fullH, cross-multiplied: a preview side rounded
    // to whole pixels, of a thumbnail that was rounded itself, is off by up
    // to two pixels of the preview, that is 2 × fullW / w (or fullH / h)
    // pixels of the picture.
    return std::llabs(w * fullH - h * fullW) <= 2 * std::max(fullW, fullH);
}

} // namespace PreviewKit
