#pragma once

// The viewer takes every page in the colours the file's profile names,
// which is the first page's. A later page with a profile of its own is
// converted into the first page's colours here (littleCMS), no profile
// meaning sRGB on either side.

#include "PluginKit.h"

namespace PageColours {

// Converts out's pixels (B, G, R, alpha kept) from the profile `from` to
// `to`; nothing when they are the same or littleCMS refuses either.
void Convert(const ProfileKit::TIcc& from, const ProfileKit::TIcc& to, PluginKit::TOutput& out);

} // namespace PageColours
