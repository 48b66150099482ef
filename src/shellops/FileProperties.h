#pragma once

// What the properties window of our own shows for an image file, when no
// file manager answers: where the file is, its size and time, its pixel size
// and format, and the EXIF fields a photographer looks for (those present).

#include <QList>
#include <QString>

struct TPropertyRow {
    QString Label;
    QString Value;
};

QList<TPropertyRow> ReadFileProperties(const QString& path);
