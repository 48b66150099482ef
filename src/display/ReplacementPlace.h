#pragma once

// Where the view stands when the picture it shows is replaced by the same
// entry's picture decoded anew: at its full size (a JPEG that was decoded at
// a reduced scale) or from its rewritten file. Pure arithmetic, so that the
// rules can be tested as tables.

#include <QPoint>
#include <QSize>

namespace ReplacementPlace {

// How the view shows the picture being replaced.
struct TShown {
    QSize Picture;       // its pixels
    int Reduction = 1;   // its decode scale's denominator (1: full size)
    bool ActualSize = false;
    bool Zoomed = false;
    int Zoom = 100;      // percent of Picture, as the view holds it
    QPoint Scroll;
};

struct TPlace {
    int Zoom = 100;
    QPoint Scroll;
};

// The zoom and scroll for the new picture in a view area of area (its Width
// and Height as TViewArea holds them: one more than the client's pixels).
// The same picture at another scale keeps its spot under the view's centre:
// actual size shows its actual pixels, a zoom is re-expressed in the new
// picture's pixels. A rewritten file at the same scale keeps zoom and scroll,
// the scroll within the new picture. A fitted picture is fitted again from
// the top-left.
TPlace Place(QSize area, const TShown& shown, QSize picture, int reduction);

} // namespace ReplacementPlace
