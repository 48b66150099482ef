#pragma once

// A JPEG's own thumbnail, the one its camera embedded in the EXIF block, taken
// instead of decoding the picture when it is good enough: at least the side
// asked for and of the picture's shape (cameras often store 160x120 with
// black bars for a 3:2 photo, which would show the bars).

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "decode/DecodeParams.h"

namespace EmbeddedThumbnail {

struct TFound {
    QImage Picture;  // upright as the view shows the picture, in sRGB
    QSize Original;  // the picture's stored size
};

// Whether a thumbnail of this size may stand for a picture of that size:
// the same shape within a pixel of rounding, along the thumbnail's short side.
bool SameShape(QSize thumbnail, QSize picture);

// The embedded thumbnail of a JPEG file when its long side reaches side and
// it has the picture's shape; turned by the picture's EXIF orientation as the
// view would with params, and from the file's profile into sRGB when params
// manage colours.
std::optional<TFound> Take(const QString& path, int side, const TDecodeParams& params);

} // namespace EmbeddedThumbnail
