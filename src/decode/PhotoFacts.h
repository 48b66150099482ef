#pragma once

// What a photo's EXIF tells about how it was taken, for the information
// overlay: read once with the decode (from the bytes the decoder has in
// memory) and kept with the slot's picture.

#include <QByteArray>
#include <QString>
#include <optional>

class TExifInfo;

struct TPhotoFacts {
    QString DateTaken;  // DateTimeOriginal as stored ("2024:05:01 14:03:22"); empty when absent
    QString Make;
    QString Model;
    QString Lens;
    std::optional<double> ExposureTime;  // seconds
    std::optional<double> FNumber;
    std::optional<double> FocalLength;   // mm
    std::optional<int> Iso;
    std::optional<double> Latitude;      // degrees, north positive
    std::optional<double> Longitude;     // degrees, east positive

    bool IsEmpty() const;
    bool operator==(const TPhotoFacts&) const = default;
};

// The facts of a parsed EXIF block; a value whose type or range is wrong
// counts as absent.
TPhotoFacts PhotoFactsOf(const TExifInfo& exif);

// The position of the FF of the APP1 segment holding EXIF ("Exif\0\0"),
// found by walking the JPEG's segments up to the picture data, so that the
// block is found after a JFIF segment too; -1 when there is none.
qsizetype FindExifSegment(const QByteArray& jpeg);

// The facts of JPEG bytes; empty ones when the bytes carry no readable EXIF.
TPhotoFacts ReadPhotoFacts(const QByteArray& jpeg);
