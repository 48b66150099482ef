/*
 * Produces the label and value rows of a file's property view. ReadFileProperties gives name and
 * folder for any path, then for an existing file its size, modification time, pixel size and
 * format as QImageReader reports them, and camera values from Exif when the file has any.
 * AppliedOrientationRows describes the mirror and turn applied for an Exif orientation, and
 * ColorProfileRows names the picture's and the monitor's colour profiles. Each entry point
 * registers its texts first, so the labels resolve whichever is called first.
 */
#include "shellops/FileProperties.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <cmath>

#include "decode/ColorProfile.h"
#include "decode/ExifInfo.h"
#include "shellops/ShellTexts.h"
#include "platform/Lang.h"

namespace {

// Only ASCII entries are read; the text ends at the first NUL, is read as UTF-8 and trimmed: "ABC
// " followed by NULs gives "ABC". An absent or other-typed entry gives empty text, which add then
// drops.
QString Text(const TEntryItems& entries, uint16_t tag, uint8_t ifd)
{
    const int i = entries.Find(tag, ifd);
    if (i < 0 || entries[i].DataType != ExifType::Ascii)
        return QString();
    QByteArray bytes = entries[i].GetText();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes).trimmed();
}

// A RATIONAL or SHORT/LONG value as a number; NaN when absent or x/0.
double Number(const TEntryItems& entries, uint16_t tag, uint8_t ifd)
{
    const int i = entries.Find(tag, ifd);
    if (i < 0)
        return NAN;
    const TEntryItem& item = entries[i];
    switch (item.DataType) {
    case ExifType::Rational: {
        const TExifRational r = item.GetRational(0);
        // A zero denominator gives NaN, so the value is left out instead of shown as infinity.
        return r.Denominator ? double(r.Numerator) / r.Denominator : NAN;
    }
    case ExifType::Short:
        // Only the first value of the entry is used.
        return item.GetShort(0);
    case ExifType::Long:
        return item.GetLong(0);
    default:
        return NAN;
    }
}

QString Exposure(double seconds)
{
    // Zero, negative and NaN give no text, since NaN fails every comparison.
    if (!(seconds > 0))
        return QString();
    // Below one second the reciprocal is rounded: 0.004 gives 1/250; from one second on, three
    // significant digits, 2.5 giving 2.5.
    if (seconds < 1)
        return Tr("PROP_SECONDS").arg(QStringLiteral("1/%1").arg(std::lround(1 / seconds)));
    return Tr("PROP_SECONDS").arg(QString::number(seconds, 'g', 3));
}

QString OrientationText(int value)
{
    // Only the four turn-only orientations have their own texts; mirrored ones (2, 4, 5, 7) and
    // unknown values show as the bare number.
    switch (value) {
    case 1: return Tr("PROP_ORIENTATION_1");
    case 3: return Tr("PROP_ORIENTATION_3");
    case 6: return Tr("PROP_ORIENTATION_6");
    case 8: return Tr("PROP_ORIENTATION_8");
    default: return QString::number(value);
    }
}

void AddExif(const QString& path, QList<TPropertyRow>& rows)
{
    // A file without Exif adds no rows, and no reader is set up.
    if (!TExifInfo::HasExif(path))
        return;
    TExifInfo info;
    info.OnError = [](TExifInfo*, int, bool& allow) { allow = false; };  // keep what was read
    info.SetImageFileName(path);
    const TEntryItems& e = info.Entries;
    const auto add = [&rows](const char* label, const QString& value) {
        if (!value.isEmpty())
            rows.push_back({Tr(label), value});
    };
    const QString make = Text(e, 0x010F, ExifIfd::Main);
    const QString model = Text(e, 0x0110, ExifIfd::Main);
    // The model alone is shown when it starts with the make, else both joined and trimmed: make A
    // with model "A B" gives "A B"; make A with no model gives "A".
    add("PROP_CAMERA", model.startsWith(make) ? model : (make + QLatin1Char(' ') + model).trimmed());
    add("PROP_LENS", Text(e, 0xA434, ExifIfd::Exif));
    add("PROP_EXPOSURE", Exposure(Number(e, 0x829A, ExifIfd::Exif)));
    const double aperture = Number(e, 0x829D, ExifIfd::Exif);
    // One decimal place: 2.8 gives f/2.8, 8 gives f/8.0.
    add("PROP_APERTURE", std::isnan(aperture) ? QString() : QStringLiteral("f/%1").arg(aperture, 0, 'f', 1));
    const double iso = Number(e, 0x8827, ExifIfd::Exif);
    add("PROP_ISO", std::isnan(iso) ? QString() : QString::number(std::lround(iso)));
    const double focal = Number(e, 0x920A, ExifIfd::Exif);
    // Up to four significant digits: 50 gives 50 mm, 18.25 gives 18.25 mm.
    add("PROP_FOCAL", std::isnan(focal) ? QString() : QStringLiteral("%1 mm").arg(focal, 0, 'g', 4));
    add("PROP_TAKEN", Text(e, 0x9003, ExifIfd::Exif));
    // Orientation is listed only when the main IFD holds the tag.
    if (e.Find(ExifTag::Orientation, ExifIfd::Main) >= 0)
        add("PROP_ORIENTATION", OrientationText(info.Orientation()));
}

} // namespace

QList<TPropertyRow> ReadFileProperties(const QString& path)
{
    RegisterShellTexts();
    const QFileInfo file(path);
    QList<TPropertyRow> rows;
    rows.push_back({Tr("PROP_NAME"), file.fileName()});
    rows.push_back({Tr("PROP_FOLDER"), file.absolutePath()});
    // A missing file still gets its name and folder rows, taken from the path text alone.
    if (!file.exists())
        return rows;
    // English digit grouping whatever the locale: 1234567 gives 1,234,567.
    rows.push_back({Tr("PROP_SIZE"), Tr("PROP_BYTES").arg(QLocale(QLocale::English).toString(file.size()))});
    rows.push_back({Tr("PROP_MODIFIED"), file.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});
    QImageReader reader(path);
    const QSize size = reader.size();
    // The pixel size is shown only when the reader can tell it; the format falls back to the
    // upper-cased suffix when the reader names none.
    if (size.isValid())
        rows.push_back({Tr("PROP_PIXELS"), QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())});
    const QByteArray format = reader.format();
    rows.push_back({Tr("PROP_FORMAT"), format.isEmpty() ? file.suffix().toUpper() : QString::fromLatin1(format).toUpper()});
    AddExif(path, rows);
    return rows;
}

QList<TPropertyRow> AppliedOrientationRows(int orientation, bool byCodec)
{
    RegisterShellTexts();
    // Mirrored left to right first, then turned clockwise.
    static const char* const mirror[9] = {"", "", "PROP_TURN_MIRROR", "", "PROP_TURN_FLIP", "PROP_TURN_MIRROR", "",
                                          "PROP_TURN_MIRROR", ""};
    // Both tables are indexed by orientation; 0 and 1 are never reached past the guard.
    // Orientation 6 gives "90°", 5 gives the mirror text + 270°, 4 the flip text alone.
    static const int degrees[9] = {0, 0, 0, 180, 0, 270, 90, 90, 270};
    if (orientation < 2 || orientation > 8)
        return {};
    QStringList parts;
    if (*mirror[orientation])
        parts << Tr(mirror[orientation]);
    if (degrees[orientation])
        parts << QStringLiteral("%1°").arg(degrees[orientation]);
    QString text = parts.join(QStringLiteral(" + "));
    // With byCodec the text goes into the by-codec message's %1.
    if (byCodec)
        text = Tr("PROP_TURN_BY_CODEC").arg(text);
    return {{Tr("PROP_APPLIED_ORIENTATION"), text}};
}

QList<TPropertyRow> ColorProfileRows(const std::optional<QByteArray>& picture, const QByteArray& monitor, bool managed)
{
    RegisterShellTexts();
    QList<TPropertyRow> rows;
    // No picture row when its profile is unknown (nullopt); an empty array means the picture has
    // none. An unusable profile is shown with its description or the nameless text.
    if (picture) {
        QString name = ProfileDescription(*picture);
        if (picture->isEmpty())
            name = Tr("PROP_PROFILE_NONE");
        else if (!IsUsableRgbProfile(*picture))
            name = Tr("PROP_PROFILE_UNUSABLE").arg(name.isEmpty() ? Tr("PROP_PROFILE_NAMELESS") : name);
        else if (name.isEmpty())
            name = Tr("PROP_PROFILE_NAMELESS");
        rows.push_back({Tr("PROP_PICTURE_PROFILE"), name});
    }
    QString shown = Tr("PROP_COLOR_UNMANAGED");
    // Unmanaged shows its text whatever the monitor; managed with no monitor profile shows sRGB,
    // else the profile's description or the nameless text.
    if (managed) {
        shown = monitor.isEmpty() ? QStringLiteral("sRGB") : ProfileDescription(monitor);
        if (shown.isEmpty())
            shown = Tr("PROP_PROFILE_NAMELESS");
    }
    rows.push_back({Tr("PROP_MONITOR_PROFILE"), shown});
    return rows;
}
