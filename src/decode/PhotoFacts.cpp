#include "decode/PhotoFacts.h"

#include <cmath>
#include <cstring>

#include "decode/ExifInfo.h"
#include "decode/MzFileUtils.h"

namespace {

// EXIF 2.3 tags of IFD0, the Exif and the GPS directories.
constexpr uint16_t TagMake = 0x010F;
constexpr uint16_t TagModel = 0x0110;
constexpr uint16_t TagExposureTime = 0x829A;
constexpr uint16_t TagFNumber = 0x829D;
constexpr uint16_t TagIso = 0x8827;
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagFocalLength = 0x920A;
constexpr uint16_t TagLensModel = 0xA434;
constexpr uint16_t TagLatitudeRef = 0x0001;
constexpr uint16_t TagLatitude = 0x0002;
constexpr uint16_t TagLongitudeRef = 0x0003;
constexpr uint16_t TagLongitude = 0x0004;

// An ASCII value up to its first NUL, blanks trimmed (cameras pad with
// spaces); not UTF-8 text is taken as Latin-1.
QString Text(const TEntryItems& entries, uint16_t tag, uint8_t ifd)
{
    const int i = entries.Find(tag, ifd);
    if (i < 0)
        return QString();
    QByteArray bytes = entries[i].GetText();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    return text.trimmed();
}

// Value index of a RATIONAL, SRATIONAL, SHORT or LONG entry as a number;
// none for another type, a missing value or a zero denominator.
std::optional<double> Number(const TEntryItem& item, int index)
{
    switch (item.DataType) {
    case ExifType::Rational: {
        const TExifRational r = item.GetRational(index);
        if (r.Denominator == 0)
            return std::nullopt;
        return double(r.Numerator) / r.Denominator;
    }
    case ExifType::SRational: {
        const TExifSRational r = item.GetSRational(index);
        if (r.Denominator == 0)
            return std::nullopt;
        return double(r.Numerator) / r.Denominator;
    }
    case ExifType::Short:
        return index < int(item.Count) ? std::optional<double>(item.GetShort(index)) : std::nullopt;
    case ExifType::Long:
        return index < int(item.Count) ? std::optional<double>(item.GetLong(index)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<double> Number(const TEntryItems& entries, uint16_t tag, uint8_t ifd)
{
    const int i = entries.Find(tag, ifd);
    return i < 0 ? std::nullopt : Number(entries[i], 0);
}

// Only a positive, finite value means something for the exposure values.
std::optional<double> Positive(std::optional<double> value)
{
    return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
}

// A GPS coordinate: degrees, minutes and seconds (three RATIONALs) and its
// reference letter (S and W are negative); none beyond limit degrees.
std::optional<double> Coordinate(const TEntryItems& entries, uint16_t tag, uint16_t refTag, double limit)
{
    const int i = entries.Find(tag, ExifIfd::Gps);
    if (i < 0 || entries[i].Count < 3)
        return std::nullopt;
    double degrees = 0;
    double unit = 1;
    for (int k = 0; k < 3; ++k, unit *= 60) {
        const std::optional<double> part = Number(entries[i], k);
        if (!part || *part < 0)
            return std::nullopt;
        degrees += *part / unit;
    }
    if (!std::isfinite(degrees) || degrees > limit)
        return std::nullopt;
    const QString ref = Text(entries, refTag, ExifIfd::Gps).toUpper();
    return ref == QLatin1String("S") || ref == QLatin1String("W") ? -degrees : degrees;
}

} // namespace

bool TPhotoFacts::IsEmpty() const
{
    return *this == TPhotoFacts();
}

TPhotoFacts PhotoFactsOf(const TExifInfo& exif)
{
    const TEntryItems& e = exif.Entries;
    TPhotoFacts facts;
    facts.DateTaken = Text(e, TagDateTimeOriginal, ExifIfd::Exif);
    facts.Make = Text(e, TagMake, ExifIfd::Main);
    facts.Model = Text(e, TagModel, ExifIfd::Main);
    facts.Lens = Text(e, TagLensModel, ExifIfd::Exif);
    facts.ExposureTime = Positive(Number(e, TagExposureTime, ExifIfd::Exif));
    facts.FNumber = Positive(Number(e, TagFNumber, ExifIfd::Exif));
    facts.FocalLength = Positive(Number(e, TagFocalLength, ExifIfd::Exif));
    if (const std::optional<double> iso = Positive(Number(e, TagIso, ExifIfd::Exif)); iso && *iso < 1e9)
        facts.Iso = int(std::lround(*iso));
    const std::optional<double> latitude = Coordinate(e, TagLatitude, TagLatitudeRef, 90);
    const std::optional<double> longitude = Coordinate(e, TagLongitude, TagLongitudeRef, 180);
    // Half a position is no position.
    if (latitude && longitude) {
        facts.Latitude = latitude;
        facts.Longitude = longitude;
    }
    return facts;
}

qsizetype FindExifSegment(const QByteArray& jpeg)
{
    const auto byte = [&](qsizetype i) { return uint8_t(jpeg[i]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return -1;
    qsizetype p = 2;
    while (p + 4 <= jpeg.size()) {
        if (byte(p) != 0xFF)
            return -1;  // not a marker where one belongs: the header is damaged
        const uint8_t marker = byte(p + 1);
        if (marker == 0xFF) {
            ++p;  // a fill byte before the marker
            continue;
        }
        // The picture data begins, or the file ends: no EXIF before it.
        if (marker == 0xDA || marker == 0xD9)
            return -1;
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            p += 2;
            continue;
        }
        const qsizetype length = (qsizetype(byte(p + 2)) << 8) | byte(p + 3);
        if (length < 2)
            return -1;
        if (marker == 0xE1 && length >= 8 && p + 10 <= jpeg.size()
            && std::memcmp(jpeg.constData() + p + 4, "Exif\0\0", 6) == 0)
            return p;
        p += 2 + length;
    }
    return -1;
}

TPhotoFacts ReadPhotoFacts(const QByteArray& jpeg)
{
    const qsizetype at = FindExifSegment(jpeg);
    if (at < 0)
        return {};
    // The reader takes the segment as a JPEG of its own: the start marker,
    // then the APP1 segment right after it.
    const qsizetype length = (qsizetype(uint8_t(jpeg[at + 2])) << 8) | uint8_t(jpeg[at + 3]);
    QByteArray segment = QByteArray("\xFF\xD8", 2) + jpeg.mid(at, 2 + length);
    try {
        TExifInfo exif;
        exif.OnError = [](TExifInfo*, int, bool& allowError) { allowError = false; };  // keep what was read
        TMzMemoryStream stream(segment.constData(), size_t(segment.size()));
        exif.LoadFromStream(stream);
        return PhotoFactsOf(exif);
    } catch (...) {
        return {};  // no memory for the block: no facts
    }
}
