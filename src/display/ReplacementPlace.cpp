#include "display/ReplacementPlace.h"

#include <algorithm>

#include "display/ViewArithmetic.h"

namespace ReplacementPlace {

namespace {

using ViewArithmetic::Percent;
using ViewArithmetic::Round;

// The displayed size of a picture side at a zoom, as the view computes it.
int Displayed(const TShown& shown, int zoom, int side)
{
    return shown.Zoomed ? Percent(zoom, side) : side;
}

// The scroll of one axis: none while the picture fits the area (it is
// centred then), else at most to the far edge as the view scrolls.
int Within(int scroll, int displayed, int extent)
{
    return displayed <= extent ? 0 : std::clamp(scroll, 0, displayed - extent);
}

// The fraction of the picture's side under the area's centre: a picture
// that fits is centred, a larger one starts at the scroll.
long double SpotAtCentre(int extent, int displayed, int scroll)
{
    const long double centre = (extent - 1) / 2.0L;
    const int offset = displayed <= extent ? -((extent - displayed) / 2) : scroll;
    return displayed > 0 ? (centre + offset) / displayed : 0.5L;
}

// The scroll that puts that fraction of a side under the area's centre.
int ScrollFor(long double spot, int displayed, int extent)
{
    const long double centre = (extent - 1) / 2.0L;
    return Within(Round(spot * displayed - centre), displayed, extent);
}

} // namespace

TPlace Place(QSize area, const TShown& shown, QSize picture, int reduction)
{
    TPlace place{shown.Zoom, QPoint(0, 0)};
    if (!shown.Zoomed && !shown.ActualSize)
        return place;
    const int zoomBefore = shown.Zoomed ? shown.Zoom : 100;
    const int wasW = Displayed(shown, zoomBefore, shown.Picture.width());
    const int wasH = Displayed(shown, zoomBefore, shown.Picture.height());
    if (reduction == shown.Reduction || shown.Picture.isEmpty()) {
        place.Zoom = zoomBefore;
        place.Scroll = QPoint(Within(shown.Scroll.x(), Displayed(shown, zoomBefore, picture.width()), area.width()),
                              Within(shown.Scroll.y(), Displayed(shown, zoomBefore, picture.height()), area.height()));
        return place;
    }
    place.Zoom = 100;
    if (shown.Zoomed && picture.width() > 0) {
        const long double ratio = static_cast<long double>(shown.Picture.width()) / picture.width();
        place.Zoom = std::max(1, int(Round(shown.Zoom * ratio)));
    }
    const int nowW = Displayed(shown, place.Zoom, picture.width());
    const int nowH = Displayed(shown, place.Zoom, picture.height());
    place.Scroll = QPoint(ScrollFor(SpotAtCentre(area.width(), wasW, shown.Scroll.x()), nowW, area.width()),
                          ScrollFor(SpotAtCentre(area.height(), wasH, shown.Scroll.y()), nowH, area.height()));
    return place;
}

} // namespace ReplacementPlace
