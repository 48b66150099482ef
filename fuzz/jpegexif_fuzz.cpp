// The JPEG header walk that finds an EXIF block after other segments, and
// what is read from the block found: the orientation and the date taken.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "decode/PictureOrientation.h"
#include "imagelist/DateTaken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    volatile int64_t sink = PictureOrientation::FromJpegSegments(bytes);
    sink = sink + DateTaken::FromJpegHead(bytes);
    (void)sink;
    return 0;
}
