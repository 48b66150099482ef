#pragma once

// Where X clients find a monitor's ICC profile: the "ICC Profiles in X"
// convention stores it on the root window of the display's screen, the
// profile of screen 0 in _ICC_PROFILE and that of screen n (n > 0) in
// _ICC_PROFILE_n. The property holds the profile's bytes (format 8).

#include <QByteArray>

#include <cstdint>

namespace IccProfileAtoms {

// The property name for screen n (n < 0 is taken as 0).
QByteArray NameOf(int screen);

// The largest profile taken from a property or a file: a monitor's profile
// holds a few kilobytes, a very detailed one some megabytes.
constexpr int64_t MaxProfileBytes = 16 * 1024 * 1024;

} // namespace IccProfileAtoms
