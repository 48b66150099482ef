/*
 * Picks the cache size for a cell and paints the cell. A selected cell gets a highlight. The
 * thumbnail is drawn centred in the padded square above an optional name; without one, an empty
 * box is drawn, crossed when the file failed.
 */
#include "thumbnails/ui/ThumbnailCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

constexpr int Pad = ThumbnailCellPad;

// On whole device pixels: half a pixel off would blur every pixel.
qreal OnDevicePixel(qreal at, qreal ratio)
{
    return std::round(at * ratio) / ratio;
}

} // namespace

TThumbSize ThumbSizeFor(int side, qreal ratio)
{
    // Compared in device pixels: a side of 100 at ratio 2 counts as 200, so it takes the large
    // size whenever 200 is more than the normal size's pixels.
    return side * ratio > ThumbPixels(TThumbSize::Normal) ? TThumbSize::Large : TThumbSize::Normal;
}

void DrawThumbnailCell(QPainter& painter, const QRect& cell, const TCellLook& look)
{
    const QPalette palette;
    if (look.Selected)
        painter.fillRect(cell, palette.color(QPalette::Highlight));
    // Room for one line of text plus a pad below the square; none when there is no name.
    const int nameHeight = look.Name.isEmpty() ? 0 : painter.fontMetrics().height() + Pad;
    const QRect square = cell.adjusted(Pad, Pad, -Pad, -Pad - nameHeight);
    if (!look.Thumbnail.isNull()) {
        // Drawn at its own size in device pixels when it fits, so a
        // thumbnail is never blurred by a second scaling; shrunk to fit
        // otherwise.
        const qreal ratio = painter.device()->devicePixelRatioF();
        // Image pixels divided by the ratio give logical units: a 256-pixel thumbnail at ratio 2
        // takes 128.
        QSizeF size = QSizeF(look.Thumbnail.size()) / ratio;
        if (size.width() > square.width() || size.height() > square.height())
            size.scale(QSizeF(square.size()), Qt::KeepAspectRatio);
        const QPointF centre = QRectF(square).center();
        // Rounding the top left keeps the image on the device grid: at ratio 2, 10.3 becomes 10.5.
        const QPointF topLeft(OnDevicePixel(centre.x() - size.width() / 2, ratio),
                              OnDevicePixel(centre.y() - size.height() / 2, ratio));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(topLeft, size), look.Thumbnail);
    } else {
        painter.setPen(QPen(palette.color(QPalette::Mid), 1, look.Failed ? Qt::SolidLine : Qt::DotLine));
        // The placeholder box covers the middle half of the square in each direction.
        const QRect box = square.adjusted(square.width() / 4, square.height() / 4, -square.width() / 4, -square.height() / 4);
        painter.drawRect(box);
        if (look.Failed) {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
        }
    }
    if (nameHeight > 0) {
        painter.setPen(palette.color(look.Selected ? QPalette::HighlightedText : QPalette::WindowText));
        // The text starts one pad below the square and is elided in the middle, so both ends of a
        // long name stay visible.
        const QRect text(cell.left() + Pad, square.bottom() + Pad, cell.width() - 2 * Pad, nameHeight - Pad);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(look.Name, Qt::ElideMiddle, text.width()));
    }
}
