#pragma once

// The overview's thumbnail: the whole picture fitted into the bounding box.

#include <QImage>
#include <QSize>

namespace OverviewThumbnail {

// The fit of picture into box; a side that rounds to 0 (a picture
// thousands of times longer than high) keeps one pixel, so that the window
// and its thumbnail exist. Empty for a picture with no pixels.
QSize Size(QSize picture, QSize box);

// The thumbnail of size from the view's reduced display copy when it has
// more than one pixel each way (far smaller than the picture, so cheap to
// reduce again), else from the picture itself (at and above 100 % the copy
// is the picture or a 1 x 1 placeholder). The speed filter when fast, else
// the quality one. Null when there is nothing to make it from.
QImage Make(const QImage& source, const QImage* display, QSize size, bool fast);

} // namespace OverviewThumbnail
