#include "decode/ExifThumbnail.h"

#include "decode/ExifInfo.h"
#include "decode/JpegExif.h"

namespace ExifThumbnail {
namespace {

constexpr uint16_t JpegInterchangeFormat = 0x0201;
constexpr uint16_t JpegInterchangeFormatLength = 0x0202;

// A LONG of IFD1 (some writers use a SHORT); -1 when absent or of another type.
int64_t ThumbnailNumber(const TExifInfo& exif, uint16_t tag)
{
    const int i = exif.ThumbnailEntries.Find(tag, ExifIfd::Main);
    if (i < 0 || exif.ThumbnailEntries[i].Count == 0)
        return -1;
    const TEntryItem& item = exif.ThumbnailEntries[i];
    if (item.DataType == ExifType::Long)
        return item.GetLong(0);
    if (item.DataType == ExifType::Short)
        return item.GetShort(0);
    return -1;
}

} // namespace

QByteArray Find(const uchar* data, qsizetype size)
{
    if (!data || size <= 0)
        return {};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
    qsizetype length = 0;
    const qsizetype segment = JpegExif::FindExifSegment(bytes, &length);
    if (segment < 0)
        return {};
    // A block read only in part still gives its thumbnail when IFD1 was read:
    // the bounds below decide whether the stream is whole.
    TExifInfo exif;
    JpegExif::Load(bytes, exif);
    const int64_t offset = ThumbnailNumber(exif, JpegInterchangeFormat);
    const int64_t count = ThumbnailNumber(exif, JpegInterchangeFormatLength);
    // The TIFF header follows the marker, the length field and "Exif\0\0";
    // the offsets count from it and must stay inside the segment.
    const int64_t tiff = int64_t(segment) + 10;
    const int64_t end = int64_t(segment) + 2 + int64_t(length);
    if (offset < 0 || count < 4 || offset > end - tiff || count > end - tiff - offset)
        return {};
    const char* stream = bytes.constData() + tiff + offset;
    if (uchar(stream[0]) != 0xFF || uchar(stream[1]) != 0xD8)
        return {};
    return QByteArray(stream, qsizetype(count));
}

} // namespace ExifThumbnail
