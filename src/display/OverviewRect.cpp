#include "display/OverviewRect.h"

#include <cmath>
#include <limits>

namespace OverviewRect {

namespace {

constexpr long double Hundredth = 0.01L;

// Nearest integer, ties to even; empty when v is not finite or lies outside
// the 32-bit range.
std::optional<int32_t> Round(long double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const long double r = nearbyintl(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(r);
}

// The fraction of the picture's scaled side that the area spans,
// area / (side x zoom x 0.01), held in double precision. The product is
// formed in 64 bits: the same value as a 32-bit one for every picture and
// zoom the view can hold, and no overflow beyond.
std::optional<double> Span(int32_t area, int32_t side, int32_t zoom)
{
    const int64_t scaled = int64_t(side) * zoom;
    if (scaled <= 0)
        return std::nullopt;
    return double(area / (static_cast<long double>(scaled) * Hundredth));
}

// scroll / area x rectangle side.
std::optional<int32_t> Offset(int scroll, int32_t area, int32_t side)
{
    if (area == 0)
        return std::nullopt;
    return Round(static_cast<long double>(scroll) / area * side);
}

int ScrollAxis(int position, int32_t area, int side, int current)
{
    if (side == 0)
        return current;
    const std::optional<int32_t> v = Round(static_cast<long double>(int64_t(position) * area) / side);
    if (!v)
        return current;
    return *v < 0 ? 0 : *v;
}

} // namespace

std::optional<TZoomRect> FromView(const TViewState& view, QSize thumbnail)
{
    if (view.ImageWidth <= 0 || view.ImageHeight <= 0)
        return std::nullopt;
    const std::optional<double> rw = Span(view.AreaWidth, view.ImageWidth, view.Zoom);
    const std::optional<double> rh = Span(view.AreaHeight, view.ImageHeight, view.Zoom);
    if (!rw || !rh)
        return std::nullopt;
    const std::optional<int32_t> width = Round(thumbnail.width() * static_cast<long double>(*rw));
    const std::optional<int32_t> height = Round(thumbnail.height() * static_cast<long double>(*rh));
    if (!width || !height)
        return std::nullopt;
    const std::optional<int32_t> left = Offset(view.Scroll.x(), view.AreaWidth, *width);
    const std::optional<int32_t> top = Offset(view.Scroll.y(), view.AreaHeight, *height);
    if (!left || !top)
        return std::nullopt;
    return TZoomRect{*left, *top, *width, *height};
}

bool Movable(int rectWidth, int rectHeight, QSize window)
{
    return int64_t(rectWidth) <= int64_t(window.width()) - 5 || int64_t(rectHeight) <= int64_t(window.height()) - 5;
}

QPoint MainScroll(const TZoomRect& rect, int32_t areaWidth, int32_t areaHeight, QPoint current)
{
    return QPoint(ScrollAxis(rect.Left, areaWidth, rect.Width, current.x()),
                  ScrollAxis(rect.Top, areaHeight, rect.Height, current.y()));
}

QPoint CentredAt(QPoint click, int rectWidth, int rectHeight, QSize window)
{
    const auto axis = [](int at, int side, int room) {
        int64_t v = int64_t(at) - side / 2;
        if (v < 0)
            v = 0;
        if (v + side >= room)
            v = int64_t(room) - side;
        return int(v);
    };
    return QPoint(axis(click.x(), rectWidth, window.width()), axis(click.y(), rectHeight, window.height()));
}

} // namespace OverviewRect
