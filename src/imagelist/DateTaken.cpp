/*
 * Reads when a photo was taken from the EXIF block at the head of a JPEG. The original date is
 * parsed as local time, or placed in a fixed zone when a well-formed offset comes with it. The
 * result becomes nanoseconds since the epoch, plus the sub-second digits. A missing or unparsable
 * date gives 0, and so does a file whose head cannot be read.
 */
#include "imagelist/DateTaken.h"

#include <QDateTime>
#include <QTimeZone>

#include "decode/ExifInfo.h"
#include "decode/FileBytes.h"
#include "decode/JpegExif.h"
#include "platform/NativePath.h"

namespace DateTaken {
namespace {

constexpr uint16_t DateTimeOriginal = 0x9003;
constexpr uint16_t OffsetTimeOriginal = 0x9011;
constexpr uint16_t SubSecTimeOriginal = 0x9291;

// The tag's text from the Exif IFD, cut at the first NUL and trimmed. An absent tag gives an empty
// string, which the callers read as no date, no offset or no fraction.
QString Text(const TExifInfo& exif, uint16_t tag)
{
    const int i = exif.Entries.Find(tag, ExifIfd::Exif);
    if (i < 0)
        return QString();
    QByteArray bytes = exif.Entries[i].GetText();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes).trimmed();
}

// "123" is 0.123 s: the digits are a decimal fraction of the second.
int64_t SubSecondNanos(const QString& digits)
{
    int64_t nanos = 0;
    int64_t scale = 100'000'000;
    // Each digit weighs a tenth of the one before: "123" gives 100000000 + 20000000 + 3000000 =
    // 123000000 ns. A non-digit or a tenth digit ends the sum.
    for (const QChar c : digits) {
        if (!c.isDigit() || scale == 0)
            break;
        nanos += (c.unicode() - u'0') * scale;
        scale /= 10;
    }
    return nanos;
}

// "+09:00", "-05:30": seconds east of UTC; false for anything else.
bool OffsetSeconds(const QString& text, int* seconds)
{
    // Only sign, two digits, colon, two digits passes: "-05:30" gives -(5 * 3600 + 30 * 60) =
    // -19800.
    if (text.size() != 6 || (text[0] != u'+' && text[0] != u'-') || text[3] != u':')
        return false;
    bool hoursOk = false, minutesOk = false;
    const int hours = text.mid(1, 2).toInt(&hoursOk);
    const int minutes = text.mid(4, 2).toInt(&minutesOk);
    if (!hoursOk || !minutesOk || hours > 14 || minutes > 59)
        return false;
    *seconds = (text[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

} // namespace

int64_t FromJpegHead(const QByteArray& head)
{
    TExifInfo exif;
    JpegExif::Load(head, exif);  // a block cut short may still hold the date
    const QDateTime stamp = QDateTime::fromString(Text(exif, DateTimeOriginal), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!stamp.isValid())
        return 0;  // absent, or a blank "    :  :     :  :  " date
    QDateTime placed = stamp;
    int offset = 0;
    if (OffsetSeconds(Text(exif, OffsetTimeOriginal), &offset))
        placed = QDateTime(stamp.date(), stamp.time(), QTimeZone(offset));
    return placed.toMSecsSinceEpoch() * 1'000'000 + SubSecondNanos(Text(exif, SubSecTimeOriginal));
}

int64_t OfFile(const QString& path)
{
    try {
        return FromJpegHead(ReadPlainFile(NativePath::Encode(path), HeadBytes));
    } catch (...) {
        return 0;  // no memory for the head: no date
    }
}

} // namespace DateTaken
