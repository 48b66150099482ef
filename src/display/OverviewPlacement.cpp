/*
 * Maps the overview window's stored offset, measured from one of four screen corners, to a
 * top-left position and back. It keeps a chosen corner's gap fixed when the window is resized. It
 * also maps its size presets and opacity percents both ways, and decides what a mouse press does.
 * Positions are computed in 64 bits and clamped into ±Far before narrowing to int.
 */
#include "display/OverviewPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace OverviewPlacement {

namespace {

// A window position far beyond any screen, but one every window system takes.
constexpr int64_t Far = 16777215;

// For example, 20,000,000 becomes 16777215, and −20,000,000 becomes −16777215.
int Clamp(int64_t v)
{
    return int(std::clamp<int64_t>(v, -Far, Far));
}

struct TPreset {
    int Number;
    QSize Size;
};
constexpr TPreset Presets[] = {{1, {200, 170}}, {2, {276, 211}}, {3, {369, 296}}};

} // namespace

std::optional<QPoint> FromBase(int baseSpot, int x, int y, QSize window, QSize screen)
{
    // Differences of int values computed in 64 bits cannot overflow.
    const int64_t right = int64_t(screen.width()) - x - window.width();
    const int64_t bottom = int64_t(screen.height()) - y - window.height();
    // Spot 0 measures from the top-left, 1 from the bottom-left, 2 from the top-right and 3 from
    // the bottom-right. For example, spot 3 with x 10, a window 200 wide and a screen 1920 wide
    // gives left 1710.
    switch (baseSpot) {
    case 0:
        return QPoint(Clamp(x), Clamp(y));
    case 1:
        return QPoint(Clamp(x), Clamp(bottom));
    case 2:
        return QPoint(Clamp(right), Clamp(y));
    case 3:
        return QPoint(Clamp(right), Clamp(bottom));
    default:
        return std::nullopt;
    }
}

QPoint KeepBase(int baseSpot, const QRect& window, QSize size, QSize screen)
{
    const int64_t sw = screen.width();
    const int64_t sh = screen.height();
    int64_t left = window.left();
    int64_t top = window.top();
    // The distance of the kept edge from the screen's edge stays.
    if (baseSpot == 2 || baseSpot == 3)
        left = sw - size.width() - (sw - window.left() - window.width());
    if (baseSpot == 1 || baseSpot == 3)
        top = sh - size.height() - (sh - window.top() - window.height());
    return QPoint(Clamp(left), Clamp(top));
}

std::optional<QPoint> ToBase(int baseSpot, const QRect& window, QSize screen)
{
    const int64_t right = int64_t(screen.width()) - window.left() - window.width();
    const int64_t bottom = int64_t(screen.height()) - window.top() - window.height();
    switch (baseSpot) {
    case 0:
        // The window's own edges are ints already, so spot 0 needs no clamping.
        return QPoint(window.left(), window.top());
    case 1:
        return QPoint(window.left(), Clamp(bottom));
    case 2:
        return QPoint(Clamp(right), window.top());
    case 3:
        return QPoint(Clamp(right), Clamp(bottom));
    default:
        return std::nullopt;
    }
}

QSize PresetSize(int preset)
{
    for (const TPreset& p : Presets) {
        if (p.Number == preset)
            return p.Size;
    }
    // An unknown preset number gives an invalid QSize.
    return QSize();
}

int PresetOf(QSize size)
{
    for (const TPreset& p : Presets) {
        if (p.Size == size)
            return p.Number;
    }
    // Any size that is not exactly a preset gives 0.
    return 0;
}

int AlphaOfPercent(int percent)
{
    // Scales 0 to 100 onto 0 to 255 with rounding: 100 gives 255, 40 gives 102.
    return int(nearbyintl(percent * 0.01L * 255));
}

int PercentOfAlpha(int alpha)
{
    // Only percents listed in OpacityPercents are found; any other alpha gives 0.
    for (int percent : OpacityPercents) {
        if (AlphaOfPercent(percent) == alpha)
            return percent;
    }
    return 0;
}

TPress PressAction(Qt::MouseButton button, Qt::MouseButtons held, bool onMovableRect, bool locked)
{
    // The middle button toggles whatever the position or lock. With the left button held, a press
    // moves the window only off the movable rectangle and when unlocked.
    if (button == Qt::MiddleButton)
        return TPress::ToggleShowMode;
    if (held.testFlag(Qt::LeftButton) && !onMovableRect && !locked)
        return TPress::MoveWindow;
    return TPress::None;
}

} // namespace OverviewPlacement
