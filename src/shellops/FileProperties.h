#pragma once

// What the properties window of our own shows for an image file, when no
// file manager answers: where the file is, its size and time, its pixel size
// and format, and the EXIF fields a photographer looks for (those present).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct TPropertyRow {
    QString Label;
    QString Value;
};

QList<TPropertyRow> ReadFileProperties(const QString& path);

// The colours of the picture on screen: the profile its file carried (none:
// sRGB) and the monitor's profile it was converted into; without colour
// management, that the stored values are shown. A picture not decoded yet
// (no picture profile known) gets the monitor's row only.
// What the picture on screen was turned and mirrored by (EXIF orientation
// 2-8; byCodec: the plug-in's codec did it): one row, none for 1.
QList<TPropertyRow> AppliedOrientationRows(int orientation, bool byCodec);

QList<TPropertyRow> ColorProfileRows(const std::optional<QByteArray>& picture, const QByteArray& monitor,
                                     bool managed);
