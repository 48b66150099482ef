/*
 * Draws a block of text lines on a rounded, translucent black panel. SetLines stores the lines,
 * sizes the widget to fit them plus padding, and asks for a repaint; paintEvent fills the panel
 * and draws each line in white, one line spacing apart.
 */
#include "app/TInfoOverlayBox.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int Padding = 8;
constexpr int Radius = 6;

} // namespace

TInfoOverlayBox::TInfoOverlayBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InfoOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TInfoOverlayBox::SetLines(const QStringList& lines)
{
    FLines = lines;
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The box is the widest line plus padding on both sides, and one line spacing per line plus
    // padding above and below. For example, two lines, the widest 100 px, with a line spacing of
    // 16 give 116 by 48.
    resize(width + 2 * Padding, int(lines.size()) * metrics.lineSpacing() + 2 * Padding);
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    update();
}

void TInfoOverlayBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, PanelAlpha));
    painter.drawRoundedRect(rect(), Radius, Radius);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font());
    int y = Padding + metrics.ascent();
    for (const QString& line : FLines) {
        painter.drawText(Padding, y, line);
        y += metrics.lineSpacing();
    }
}
