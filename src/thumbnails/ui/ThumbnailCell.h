#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "thumbnails/ThumbnailCache.h"

class QPainter;

// Space around a cell's thumbnail square.
constexpr int ThumbnailCellPad = 4;

// The thumbnail size for a square of side pixels on a screen of ratio device
// pixels per pixel: the large one once the square's device pixels exceed the
// normal size, so that a dense screen gets a thumbnail of its own pixels
// rather than one enlarged.
TThumbSize ThumbSizeFor(int side, qreal ratio);

// How one cell of the strip or the grid is drawn: the thumbnail centred in
// the square above the name, a mark for a file that cannot be shown, a box
// while it is being made, and a frame around the selected or current one.
// The thumbnail's pixels are the screen's device pixels: on a dense screen
// it reaches the screen one to one, never enlarged.
struct TCellLook {
    QImage Thumbnail;       // null: not made yet, or failed
    bool Failed = false;
    bool Selected = false;
    QString Name;           // empty: no caption (the strip)
};

void DrawThumbnailCell(QPainter& painter, const QRect& cell, const TCellLook& look);
