#pragma once

// The ICC profile a JPEG or GIF file carries, found in its bytes. Pure
// functions of the bytes (the fuzz target calls them on anything): a profile
// that is incomplete or inconsistent is no profile, and the picture is then
// taken as sRGB.

#include <QByteArray>
#include <cstdint>

namespace EmbeddedProfile {

// No real profile comes near this; a file claiming more carries none.
constexpr int64_t MaxBytes = int64_t(16) << 20;

// The profile of JPEG bytes: the APP2 segments "ICC_PROFILE\0" with a
// sequence number and a count each, joined in sequence order (ICC.1, annex
// B.4). Only the markers before the first scan are read. Empty when a chunk
// is missing, comes twice or names another count.
QByteArray FromJpeg(const QByteArray& bytes);

// The profile of GIF bytes: the application extension "ICCRGBG1" "012",
// its data sub-blocks joined. Empty when there is none or it is cut off.
QByteArray FromGif(const QByteArray& bytes);

} // namespace EmbeddedProfile
