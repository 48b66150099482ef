#pragma once

// The thumbnail a camera embeds in a JPEG's EXIF block: the JPEG stream that
// the thumbnail directory (IFD1) points at with JPEGInterchangeFormat and
// JPEGInterchangeFormatLength. Read through the same TIFF walk as the
// orientation (JpegExif), so both byte orders, loops between directories and
// offsets outside the block are handled once.

#include <QByteArray>
#include <QtGlobal>

namespace ExifThumbnail {

// The embedded JPEG stream of a JPEG file's bytes (its head is enough when
// the EXIF block lies inside it); empty when there is none or it is damaged:
// its offset or length reaching past the EXIF block, or bytes that do not
// start a JPEG.
QByteArray Find(const uchar* data, qsizetype size);

} // namespace ExifThumbnail
