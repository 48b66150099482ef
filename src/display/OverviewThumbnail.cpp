/*
 * Sizes and renders the overview thumbnail: Size fits the picture into the box, and Make scales a
 * chosen image into that size.
 */
#include "display/OverviewThumbnail.h"

#include "display/uImageUtils.h"

namespace OverviewThumbnail {

QSize Size(QSize picture, QSize box)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    // expandedTo raises a side of 0 to 1 and leaves larger sides as they are.
    return FitSize(picture.width(), picture.height(), box.width(), box.height()).expandedTo(QSize(1, 1));
}

QImage Make(const QImage& source, const QImage* display, QSize size, bool fast)
{
    const QImage& from = display && display->width() > 1 && display->height() > 1 ? *display : source;
    return StretchBitmap(from, size.width(), size.height(), fast ? COLORONCOLOR : HALFTONE);
}

} // namespace OverviewThumbnail
