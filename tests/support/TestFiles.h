#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Small helpers for tests that work on real files in temporary folders.
namespace TestFiles {

// Writes bytes to path, creating parent folders; fails the test on error.
void Write(const QString& path, const QByteArray& bytes);
QByteArray Read(const QString& path);

// A blue JPEG of the given size (its stored top-left quarter red when asked)
// with an EXIF orientation, the EXIF segment right after the start marker as
// cameras write it (no JFIF segment). Made with PIL; throws when that fails.
void WriteCameraJpeg(const QString& path, int width, int height, int orientation, bool redQuarter = false);

// A JPEG of picture whose EXIF block embeds thumbnail as its IFD1 JPEG, in
// the given byte order, with an orientation when it is not 0, the EXIF
// segment right after the start marker as cameras write it. Written by
// exiftool; throws when that fails.
void WriteJpegWithThumbnail(const QString& path, const QImage& picture, const QImage& thumbnail,
                            bool bigEndian = false, int orientation = 0);

} // namespace TestFiles
