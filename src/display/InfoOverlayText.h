#pragma once

// The information overlay's content and place: the lines it shows for the
// current picture (file name, size, dimensions, and what the EXIF tells:
// date taken, camera, lens, exposure, position), each formatted here so
// that the widget only paints them; and the corner it sits in.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "decode/PhotoFacts.h"

struct TOverlayFacts {
    QString Name;
    int64_t FileSize = -1;  // bytes; -1 when unknown
    QSize Size;             // the picture's, invalid when unknown
    TPhotoFacts Photo;
};

namespace InfoOverlayText {

// The lines shown, in the language in use; a fact that is absent has no
// line (the exposure line holds the parts that are present).
QStringList Lines(const TOverlayFacts& facts);

// "1/250 s", "0.3 s", "2 s", "1.3 s".
QString Exposure(double seconds);
// "f/2.8", "f/11".
QString Aperture(double fNumber);
// "ISO 400".
QString Iso(int iso);
// "50 mm", "4.3 mm".
QString FocalLength(double mm);
// "35.68120° N  139.76710° E"; five decimals are about a metre.
QString Position(double latitude, double longitude);
// EXIF's "YYYY:MM:DD HH:MM:SS" as "YYYY/MM/DD HH:MM:SS"; empty when it is
// not a date (cameras without a clock write blanks or zeros).
QString DateTaken(const QString& exif);
// "812 bytes", "4.2 KB", "12.0 MB" (units of 1024).
QString FileSize(int64_t bytes);
// Make and model as one name: the model alone when it names the maker
// already ("Canon" + "Canon EOS R5").
QString Camera(const QString& make, const QString& model);

// The picture's dimensions as the box tells them: the file's own (header)
// size, turned as the shown picture is, so that a JPEG decoded at a reduced
// scale shows its full size; the shown size when the header's is unknown.
QSize Dimensions(QSize shown, QSize header);

// The box's rectangle in an image area of size area: the bottom-left
// corner, margin pixels in; never above coverBottom (the full-screen dock
// lying over the area's top, 0 when none), so the box moves below the dock
// when the area is too low for both, and is cut at the area's bottom then.
QRect Place(QSize area, QSize box, int coverBottom, int margin);

} // namespace InfoOverlayText

// The overlay's built-in (Japanese) texts.
void RegisterInfoOverlayTexts();
