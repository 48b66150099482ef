#pragma once

// When a photo was taken: EXIF DateTimeOriginal (tag 0x9003), refined by
// SubSecTimeOriginal (0x9291) and placed by OffsetTimeOriginal (0x9011),
// read from the head of a JPEG file. The date order uses it in place of the
// file time when asked to.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace DateTaken {

// The bytes of a file read for its date: an EXIF block lies in the first
// segments and an APP1 segment holds at most 64 KiB.
constexpr int64_t HeadBytes = 64 * 1024;

// Nanoseconds since the Unix epoch (UTC); 0 when the bytes carry no
// readable date. A date without an offset counts as local time, as a
// camera's clock shows it.
int64_t FromJpegHead(const QByteArray& head);

// The same for a file, reading its first HeadBytes only; 0 for a file that
// cannot be read.
int64_t OfFile(const QString& path);

} // namespace DateTaken
