#pragma once

// The overview's rectangle arithmetic: where the part of the picture that
// the main view shows lies on the thumbnail, and where the main view scrolls
// to when the rectangle is moved. Pure functions of numbers, no widgets.
//
// Rounding is to the nearest integer with ties to even, in extended
// precision, like the rest of the display arithmetic. Every division here
// can meet zero (a zoom of 0, a rectangle whose side rounded to 0 at an
// extreme zoom): the value it would give then stays as it was, and a
// quotient that is not finite or leaves the integer range is never turned
// into a coordinate.

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <optional>

namespace OverviewRect {

// The rectangle in the thumbnail's coordinates.
struct TZoomRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TZoomRect&) const = default;
};

// What the rectangle is made from: the view's picture size, zoom and
// scroll, and its drawing area's Width and Height (one more than the pixel
// counts, as the view holds them).
struct TViewState {
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int32_t Zoom = 0;
    QPoint Scroll;
    int32_t AreaWidth = 0;
    int32_t AreaHeight = 0;
};

// The rectangle for the view over a thumbnail of the given size. Width is
// thumbnail width x AreaWidth / (ImageWidth x Zoom x 0.01), left is
// scroll x / AreaWidth x rectangle width; the same for the other axis.
// Empty (the rectangle stays as it was) without a picture, with a zoom of 0
// or with any other division by zero or result out of range.
std::optional<TZoomRect> FromView(const TViewState& view, QSize thumbnail);

// The rectangle can be dragged when it is at least 5 pixels narrower or
// shorter than the window.
bool Movable(int rectWidth, int rectHeight, QSize window);

// The main view's scroll for the rectangle where it now lies: left x
// AreaWidth / rectangle width, and so for the top. An axis whose rectangle
// side is 0 keeps the current scroll; a negative result (a rectangle wider
// than the thumbnail, pushed left of it) is raised to 0, as the view never
// scrolls before the picture's edge.
QPoint MainScroll(const TZoomRect& rect, int32_t areaWidth, int32_t areaHeight, QPoint current);

// A click on the thumbnail centres the rectangle on the click point, kept
// inside the window: raised to 0 when negative, then lowered to window
// width - rectangle width when it would reach the right edge (the same for
// the top).
QPoint CentredAt(QPoint click, int rectWidth, int rectHeight, QSize window);

} // namespace OverviewRect
