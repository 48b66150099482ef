#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// How one cell of the strip or the grid is drawn: the thumbnail centred in
// the square above the name, a mark for a file that cannot be shown, a box
// while it is being made, and a frame around the selected or current one.
struct TCellLook {
    QImage Thumbnail;       // null: not made yet, or failed
    bool Failed = false;
    bool Selected = false;
    QString Name;           // empty: no caption (the strip)
};

void DrawThumbnailCell(QPainter& painter, const QRect& cell, const TCellLook& look);
