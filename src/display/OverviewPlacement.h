#pragma once

// Where the overview window stands and how it looks: its fixed screen
// corner (the base corner), the bounding-box presets, the opacity table, and
// what a mouse press on it does. Pure functions, no widgets.
//
// The base corner: 0 left-top, 1 left-bottom, 2 right-top, 3 right-bottom.
// X and Y are the distances of that corner of the window from the same
// corner of the screen. Sums of stored values are formed in 64 bits and
// kept within the range a window position can take, so a settings file
// with absurd numbers gives a far-away window, never an overflow.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <optional>

namespace OverviewPlacement {

// The window's top-left from the stored X and Y; empty for a base corner
// outside 0 to 3 (the window stays where it was put).
std::optional<QPoint> FromBase(int baseSpot, int x, int y, QSize window, QSize screen);

// The window's new top-left when its size changes to size, so that its
// base corner stays where it is.
QPoint KeepBase(int baseSpot, const QRect& window, QSize size, QSize screen);

// The stored X and Y of a window standing at window; empty for a base
// corner outside 0 to 3 (the stored values stay).
std::optional<QPoint> ToBase(int baseSpot, const QRect& window, QSize screen);

// The bounding-box presets 1 ("小"), 2 ("中") and 3 ("大"); an empty size
// for any other number.
QSize PresetSize(int preset);
// The preset of exactly this size, or 0 (a custom size).
int PresetOf(QSize size);

// Opacity of a percentage: Round(p x 0.01 x 255), extended precision,
// ties to even.
int AlphaOfPercent(int percent);
// The percentages of the opacity menu, from 100 down to 5.
constexpr int OpacityPercents[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5};
// The menu's percentage whose opacity equals alpha, or 0 when none does.
int PercentOfAlpha(int alpha);

// What a mouse press on the overview does.
enum class TPress {
    None,
    ToggleShowMode,  // the middle button: the main window's fit / actual size toggle
    MoveWindow,      // the left button away from a movable rectangle, unless locked
};
TPress PressAction(Qt::MouseButton button, Qt::MouseButtons held, bool onMovableRect, bool locked);

} // namespace OverviewPlacement
