#include "settings/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace {

// A rectangle with 64-bit edges: left and top inside, right and bottom
// outside, so that width = right - left.
struct TSpan {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;

    int64_t Width() const { return Right - Left; }
    int64_t Height() const { return Bottom - Top; }
};

TSpan SpanOf(const QRect& r)
{
    return TSpan { r.left(), r.top(), int64_t(r.left()) + r.width(), int64_t(r.top()) + r.height() };
}

TSpan Bounding(const QList<QRect>& screens)
{
    TSpan all = SpanOf(screens.first());
    for (const QRect& s : screens) {
        const TSpan one = SpanOf(s);
        all.Left = std::min(all.Left, one.Left);
        all.Top = std::min(all.Top, one.Top);
        all.Right = std::max(all.Right, one.Right);
        all.Bottom = std::max(all.Bottom, one.Bottom);
    }
    return all;
}

int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
{
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
{
    return std::max<int64_t>({ 0, b0 - a1, a0 - b1 });
}

bool TitleOn(const TSpan& window, const TSpan& screen)
{
    const int64_t rows = std::min<int64_t>(window.Height(), TitleGripRows);
    const int64_t grip = std::min<int64_t>(window.Width(), TitleGripWidth);
    return window.Top >= screen.Top && window.Top + rows <= screen.Bottom
        && Overlap(window.Left, window.Right, screen.Left, screen.Right) >= grip;
}

// The screen that holds most of the window, else the one it is nearest to.
TSpan NearestScreen(const TSpan& window, const QList<QRect>& screens)
{
    TSpan best = SpanOf(screens.first());
    int64_t bestArea = -1;
    int64_t bestGap = INT64_MAX;
    for (const QRect& s : screens) {
        const TSpan one = SpanOf(s);
        const int64_t area = Overlap(window.Left, window.Right, one.Left, one.Right)
            * Overlap(window.Top, window.Bottom, one.Top, one.Bottom);
        const int64_t gap = Gap(window.Left, window.Right, one.Left, one.Right)
            + Gap(window.Top, window.Bottom, one.Top, one.Bottom);
        if (area > bestArea || (area == 0 && bestArea == 0 && gap < bestGap)) {
            best = one;
            bestArea = area;
            bestGap = gap;
        }
    }
    return best;
}

// Moves [start, start + size) into [low, high), shrinking it where it is larger.
void Into(int64_t& start, int64_t& size, int64_t low, int64_t high)
{
    size = std::min(size, high - low);
    start = std::clamp(start, low, high - size);
}

} // namespace

TWindowRect FitWindowRect(const TWindowRect& rect, const QList<QRect>& allScreens)
{
    QList<QRect> screens;
    for (const QRect& s : allScreens)
        if (!s.isEmpty())
            screens << s;
    if (screens.isEmpty())
        return rect;
    const TSpan desktop = Bounding(screens);
    int64_t left = rect.Left;
    int64_t top = rect.Top;
    int64_t width = std::max<int64_t>(1, int64_t(rect.Right) - rect.Left);
    int64_t height = std::max<int64_t>(1, int64_t(rect.Bottom) - rect.Top);
    // A side larger than the desktop was never a real window's: that side
    // becomes the desktop's.
    if (width > desktop.Width())
        Into(left, width, desktop.Left, desktop.Right);
    if (height > desktop.Height())
        Into(top, height, desktop.Top, desktop.Bottom);

    const TSpan window { left, top, left + width, top + height };
    const bool reachable = std::any_of(
        screens.begin(), screens.end(), [&](const QRect& s) { return TitleOn(window, SpanOf(s)); });
    if (!reachable) {
        const TSpan screen = NearestScreen(window, screens);
        Into(left, width, screen.Left, screen.Right);
        Into(top, height, screen.Top, screen.Bottom);
    }
    // The window now overlaps a screen and is no larger than the desktop:
    // its edges fit 32 bits.
    return TWindowRect { int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height) };
}
