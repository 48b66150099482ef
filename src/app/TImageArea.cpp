#include "app/TImageArea.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QtMath>

#include <utility>

TImageArea::TImageArea(QWidget* parent) : QWidget(parent)
{
    // The canvas covers every pixel: no background fill by Qt, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("ImageArea"));
}

void TImageArea::SetBackColor(const QColor& color)
{
    Back = color;
    Canvas.fill(Back);
    update();
}

QRect TImageArea::WindowRect(const QRect& pictureRect) const
{
    const qreal ratio = PixelRatio();
    if (ratio == 1)
        return pictureRect;
    const QRectF r(pictureRect);
    return QRectF(r.topLeft() / ratio, r.size() / ratio).toAlignedRect();
}

void TImageArea::paintEvent(QPaintEvent* event)
{
    // A move to a screen of another density comes as a paint, not a resize.
    if (FitCanvas() && OnResized)
        OnResized();
    QPainter painter(this);
    const QRect target = event->rect();
    const qreal ratio = PixelRatio();
    if (ratio == 1) {
        painter.drawImage(target.topLeft(), Canvas, target);
    } else {
        // Window units to the picture's pixels: the painter maps them back
        // one to one onto the screen's pixels, with no second scaling.
        const QRectF source(QPointF(target.topLeft()) * ratio, QSizeF(target.size()) * ratio);
        painter.drawImage(QRectF(target), Canvas, source);
    }
    if (AfterNextPaint)
        QTimer::singleShot(0, this, std::exchange(AfterNextPaint, nullptr));
}

void TImageArea::Flush()
{
    // A hidden or not yet exposed area paints at its exposure anyway.
    if (isVisible())
        repaint();
}

bool TImageArea::FitCanvas()
{
    const qreal ratio = PixelRatio();
    const QSize device(qCeil(width() * ratio), qCeil(height() * ratio));
    if (Canvas.size() == device)
        return false;
    Canvas = QImage(device, QImage::Format_RGB32);
    Canvas.fill(Back);
    return true;
}

void TImageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FitCanvas() && OnResized)
        OnResized();
}
