/*
 * Formats the overlay's facts as display strings and places its box. Lines builds the list from
 * TOverlayFacts, calling the formatters below and skipping absent facts. Dimensions and Place are
 * used on their own for the size shown and the box's position. Formatters with localised units
 * first register the built-in texts, which are added only on the first call.
 */
#include "display/InfoOverlayText.h"

#include <QDate>
#include <QTime>
#include <cmath>

#include "platform/Lang.h"

namespace InfoOverlayText {

namespace {

// One decimal, without a trailing ".0".
QString Short(double value)
{
    // For example, 2.0 becomes "2" and 2.8 stays "2.8", while 2.96 rounds to "3.0" and then to
    // "3".
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

} // namespace

QString Exposure(double seconds)
{
    RegisterInfoOverlayTexts();
    // One second or more goes through Short: 2 gives "2", 1.3 gives "1.3".
    if (seconds >= 1)
        return Tr("INFO_SECONDS").arg(Short(seconds));
    // A time that is one over a whole number (the camera's steps, within
    // the rounding of its rational) is written as that fraction; others,
    // like 0.3 s or 0.8 s, as decimals.
    const double steps = std::round(1 / seconds);
    // For example, 0.004 gives 250 steps and 0.004 × 250 − 1 = 0, so "1/250". But 0.3 gives 3
    // steps and 0.3 × 3 − 1 = −0.1, so "0.3". And 0.8 gives 1 step, which is under 2, so "0.8".
    if (steps >= 2 && std::fabs(seconds * steps - 1) < 0.03)
        return Tr("INFO_SECONDS").arg(QStringLiteral("1/%1").arg(qint64(steps)));
    return Tr("INFO_SECONDS").arg(QString::number(seconds, 'g', 2));
}

QString Aperture(double fNumber)
{
    return QStringLiteral("f/") + Short(fNumber);
}

QString Iso(int iso)
{
    return QStringLiteral("ISO %1").arg(iso);
}

QString FocalLength(double mm)
{
    return Short(mm) + QStringLiteral(" mm");
}

QString Position(double latitude, double longitude)
{
    RegisterInfoOverlayTexts();
    // The hemisphere word carries the sign, so the number is shown as its absolute value.
    const auto degrees = [](double value) { return QString::number(std::fabs(value), 'f', 5); };
    return Tr(latitude < 0 ? "INFO_SOUTH" : "INFO_NORTH").arg(degrees(latitude)) + QStringLiteral("  ")
        + Tr(longitude < 0 ? "INFO_WEST" : "INFO_EAST").arg(degrees(longitude));
}

QString DateTaken(const QString& exif)
{
    // Date and time apart: the camera's clock time is shown as written,
    // also one that the local time zone skips at a change to summer time.
    const QDate date = QDate::fromString(exif.left(10), QStringLiteral("yyyy:MM:dd"));
    // Characters 0 to 9 are the date, 10 is a space, and 11 to 18 are the time.
    const QTime time = QTime::fromString(exif.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // Both parts must parse, and the text must have 19 characters with a space at position 10.
    // Zeros or blanks in the date fail isValid.
    if (!date.isValid() || !time.isValid() || exif.size() < 19 || exif[10] != QLatin1Char(' '))
        return QString();
    return date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString FileSize(int64_t bytes)
{
    RegisterInfoOverlayTexts();
    // Under 1 KB the exact count is shown with the localised unit.
    if (bytes < 1024)
        return Tr("INFO_BYTES").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // For example, 5,000,000 bytes is 4882.8 KB, then 4.8 MB. Division stops at TB, so larger
    // values stay in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString Camera(const QString& make, const QString& model)
{
    // The model alone is given when the make is empty or the model starts with it, ignoring case.
    // Trimming keeps an empty model from leaving a trailing space, so "Canon" with "" gives
    // "Canon".
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive))
        return model;
    return (make + QLatin1Char(' ') + model).trimmed();
}

QStringList Lines(const TOverlayFacts& facts)
{
    QStringList lines;
    // The name line is always first, even when the name is empty.
    lines << facts.Name;
    if (facts.FileSize >= 0)
        lines << FileSize(facts.FileSize);
    if (facts.Size.isValid())
        lines << QStringLiteral("%1 × %2").arg(facts.Size.width()).arg(facts.Size.height());
    const TPhotoFacts& photo = facts.Photo;
    // A date that does not parse gives an empty string, so no line.
    if (const QString taken = DateTaken(photo.DateTaken); !taken.isEmpty())
        lines << taken;
    if (const QString camera = Camera(photo.Make, photo.Model); !camera.isEmpty())
        lines << camera;
    if (!photo.Lens.isEmpty())
        lines << photo.Lens;
    QStringList exposure;
    if (photo.ExposureTime)
        exposure << Exposure(*photo.ExposureTime);
    if (photo.FNumber)
        exposure << Aperture(*photo.FNumber);
    if (photo.Iso)
        exposure << Iso(*photo.Iso);
    if (photo.FocalLength)
        exposure << FocalLength(*photo.FocalLength);
    if (!exposure.isEmpty())
        lines << exposure.join(QStringLiteral("  "));
    // The position line needs both coordinates; one alone is not shown.
    if (photo.Latitude && photo.Longitude)
        lines << Position(*photo.Latitude, *photo.Longitude);
    return lines;
}

QSize Dimensions(QSize shown, QSize header)
{
    // The header size is preferred; the shown size is used only when the header's is unknown or
    // empty.
    if (!header.isValid() || header.isEmpty())
        return shown;
    if (!shown.isValid() || shown.isEmpty())
        return header;
    // A quarter turn (EXIF or the rotate commands) swaps the sides.
    const bool turned = (shown.width() > shown.height()) != (header.width() > header.height());
    return turned ? header.transposed() : header;
}

QRect Place(QSize area, QSize box, int coverBottom, int margin)
{
    // For example, area height 600, box 100 and margin 10 give top 490. With coverBottom 550,
    // max(490, 560) = 560, so the box runs past the bottom.
    const int top = std::max(area.height() - margin - box.height(), coverBottom + margin);
    return QRect(QPoint(margin, top), box);
}

} // namespace InfoOverlayText

// The static flag's initialiser runs AddDefaults only on the first call; later calls do nothing.
void RegisterInfoOverlayTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"INFO_SECONDS", "%1 秒"},
        {"INFO_BYTES", "%1 バイト"},
        {"INFO_NORTH", "北緯 %1°"},
        {"INFO_SOUTH", "南緯 %1°"},
        {"INFO_EAST", "東経 %1°"},
        {"INFO_WEST", "西経 %1°"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}
