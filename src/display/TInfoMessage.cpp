/*
 * Draws a one-line message onto a canvas image it does not own, placing its box from the Right and
 * Bottom fields set after construction.
 */
#include "display/TInfoMessage.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/ColorRef.h"

TInfoMessage::TInfoMessage(QImage* canvas, uint32_t background, const QFont& font)
    : Canvas(canvas), Background(background), Font(font)
{
    Font.setPointSize(10);
}

QRect TInfoMessage::DrawMessage(const QString& text)
{
    if (text.isEmpty() || !Canvas || Canvas->isNull())
        return QRect();
    const QRgb back = ColorRef::ToRgb(Background);
    const int r = qRed(back);
    const int g = qGreen(back);
    const int b = qBlue(back);
    QFont font = Font;
    font.setPointSizeF(Font.pointSizeF() * Scale);
    QPainter painter(Canvas);
    painter.setFont(font);
    const QFontMetrics metrics(font, Canvas);
    const int cx = metrics.horizontalAdvance(text);
    // With Right 800, Bottom 600, Scale 1 and a text 120 wide, the box starts at x 670, y 575; it
    // is as wide as the text's advance and as high as the font's line.
    const QRect box(Right - cx - qRound(10 * Scale), Bottom - qRound(25 * Scale), cx, metrics.height());
    painter.fillRect(box, QColor(r, g, b));
    painter.setPen(QColor(255 - r, 255 - g, 255 - b));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return box;
}
