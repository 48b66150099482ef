#pragma once

// The eight EXIF orientations (TIFF 6.0 tag 0x0112): where the stored first
// row and column lie in the picture as it is meant to be seen. Used when
// every orientation is asked for; the classic rule (quarter turns 6 and 8 of
// an EXIF block right after the JPEG start) stays in DecodePicture.

#include <QByteArray>
#include <QImage>

namespace PictureOrientation {

// The orientation of the EXIF block of JPEG bytes wherever among the header
// segments before the first scan it sits: after a JFIF or other APPn segment
// too, and past APP1 segments of other kinds (XMP). 1 when there is none or
// it cannot be read; 0 for a value outside 1-8 (left as stored).
int FromJpegSegments(const QByteArray& bytes);

// The stored picture turned and mirrored as orientation 1-8 says; any other
// value gives it unchanged. Null when the result cannot be allocated.
QImage Apply(const QImage& stored, int orientation);

} // namespace PictureOrientation
