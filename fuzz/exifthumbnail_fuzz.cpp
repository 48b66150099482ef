// The EXIF thumbnail's walk from the JPEG header through IFD1 to the
// embedded stream, on any bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "decode/ExifThumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray found = ExifThumbnail::Find(data, qsizetype(size));
    // The stream lies inside the input: reading all of it must stay in bounds.
    volatile int sum = 0;
    for (char c : found)
        sum = sum + c;
    return 0;
}
