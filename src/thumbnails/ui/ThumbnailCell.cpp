#include "thumbnails/ui/ThumbnailCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int Pad = 4;

} // namespace

void DrawThumbnailCell(QPainter& painter, const QRect& cell, const TCellLook& look)
{
    const QPalette palette;
    if (look.Selected)
        painter.fillRect(cell, palette.color(QPalette::Highlight));
    const int nameHeight = look.Name.isEmpty() ? 0 : painter.fontMetrics().height() + Pad;
    const QRect square = cell.adjusted(Pad, Pad, -Pad, -Pad - nameHeight);
    if (!look.Thumbnail.isNull()) {
        // Drawn at its own size when it fits, so a thumbnail is never blurred
        // by a second scaling; shrunk to fit otherwise.
        QSize size = look.Thumbnail.size();
        if (size.width() > square.width() || size.height() > square.height())
            size.scale(square.size(), Qt::KeepAspectRatio);
        const QRect target(square.center() - QPoint(size.width() / 2, size.height() / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, look.Thumbnail);
    } else {
        painter.setPen(QPen(palette.color(QPalette::Mid), 1, look.Failed ? Qt::SolidLine : Qt::DotLine));
        const QRect box = square.adjusted(square.width() / 4, square.height() / 4, -square.width() / 4, -square.height() / 4);
        painter.drawRect(box);
        if (look.Failed) {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
        }
    }
    if (nameHeight > 0) {
        painter.setPen(palette.color(look.Selected ? QPalette::HighlightedText : QPalette::WindowText));
        const QRect text(cell.left() + Pad, square.bottom() + Pad, cell.width() - 2 * Pad, nameHeight - Pad);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(look.Name, Qt::ElideMiddle, text.width()));
    }
}
