/*
 * Builds the placement to save when the window's position cannot be learned: size and state come
 * from now, Left and Top from stored. Width and height are taken in 64 bits, and the new Right and
 * Bottom are clamped into int32 by Saturated.
 */
#include "settings/PlacementKeep.h"

#include <algorithm>
#include <cstdint>

namespace {

int32_t Saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

TWindowPlacement KeepStoredPosition(const TWindowPlacement& now, const TWindowRect& stored)
{
    TWindowPlacement kept = now;
    const int64_t width = int64_t(now.NormalRect.Right) - now.NormalRect.Left;
    const int64_t height = int64_t(now.NormalRect.Bottom) - now.NormalRect.Top;
    kept.NormalRect.Left = stored.Left;
    kept.NormalRect.Top = stored.Top;
    kept.NormalRect.Right = Saturated(stored.Left + width);
    kept.NormalRect.Bottom = Saturated(stored.Top + height);
    return kept;
}
