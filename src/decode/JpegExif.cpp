#include "decode/JpegExif.h"

#include "decode/ExifInfo.h"
#include "decode/MzFileUtils.h"

namespace JpegExif {
namespace {

int Byte(const QByteArray& bytes, qsizetype i)
{
    return uint8_t(bytes[i]);
}

} // namespace

qsizetype FindExifSegment(const QByteArray& bytes, qsizetype* length)
{
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8)
        return -1;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF)
            return -1;  // not a marker: the header is damaged
        const int marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return -1;  // the scan starts: no EXIF block comes after it
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a length
            continue;
        }
        const qsizetype n = (Byte(bytes, at + 2) << 8) | Byte(bytes, at + 3);
        if (n < 2 || at + 2 + n > bytes.size())
            return -1;
        if (marker == 0xE1 && n >= 8 && bytes.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            *length = n;
            return at;
        }
        at += 2 + n;
    }
    return -1;
}

bool Load(const QByteArray& bytes, TExifInfo& exif)
{
    qsizetype length = 0;
    const qsizetype at = FindExifSegment(bytes, &length);
    if (at < 0)
        return false;
    // The segment alone behind a start marker is what the reader reads.
    const QByteArray segment = QByteArray("\xFF\xD8", 2) + bytes.mid(at, 2 + length);
    bool whole = true;
    exif.OnError = [&whole](TExifInfo*, int, bool& allow) {
        whole = false;
        allow = false;  // keep what was read
    };
    try {
        TMzMemoryStream stream(segment.constData(), size_t(segment.size()));
        exif.LoadFromStream(stream);
    } catch (...) {
        whole = false;
    }
    exif.OnError = nullptr;
    return whole;
}

} // namespace JpegExif
