#pragma once

// The EXIF block of JPEG bytes wherever among the header segments before the
// first scan it sits: after a JFIF or other APPn segment too, and past APP1
// segments of other kinds (XMP). The classic search (TExifInfo::FindApp1)
// looks only right after the start marker.

#include <QByteArray>

class TExifInfo;

namespace JpegExif {

// The position of the FF of the first EXIF APP1 segment and its length
// field's value (the segment's bytes after the marker); -1 when there is none
// or the header walk meets damage before it.
qsizetype FindExifSegment(const QByteArray& bytes, qsizetype* length);

// Reads the first EXIF block into exif; false when there is none or it
// cannot be read whole (what was read stays in exif). The bytes may end
// early (the head of a file): a block that lies inside them is found.
bool Load(const QByteArray& bytes, TExifInfo& exif);

} // namespace JpegExif
