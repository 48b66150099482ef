/*
 * Draws a one-pixel raised frame and turns left-button presses, moves and releases into a drag
 * through Grip. Each mouse event is also passed to the OnMouseDown, OnMouseMove or OnMouseUp
 * handler when one is set.
 */
#include "display/ui/TMovableBevel.h"

#include <QMouseEvent>
#include <QPainter>

TMovableBevel::TMovableBevel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BvZoom"));
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true);
}

void TMovableBevel::paintEvent(QPaintEvent*)
{
    // Raised: light top and left edges, shadowed bottom and right ones; the
    // inside stays see-through.
    QPainter painter(this);
    // r and b are the last pixel column and row. A 100x60 bevel draws its edges at x 0 and 99 and
    // at y 0 and 59.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(r, 0, r, b);
    painter.drawLine(0, b, r, b);
}

void TMovableBevel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Grip.Press(event->position().toPoint());
    if (OnMouseDown)
        OnMouseDown(this, event);
}

void TMovableBevel::mouseMoveEvent(QMouseEvent* event)
{
    // The grip takes the mouse point, the current position and the bevel's and parent's sizes to
    // produce the new position. A bevel without a parent never moves.
    if (Grip.Moving() && parentWidget())
        move(Grip.Move(event->position().toPoint(), pos(), size(), parentWidget()->size()));
    if (OnMouseMove)
        OnMouseMove(this, event);
}

void TMovableBevel::mouseReleaseEvent(QMouseEvent* event)
{
    // OnMouseUp runs before Release, so a handler still sees Moving() true for the drag that is
    // ending.
    if (OnMouseUp)
        OnMouseUp(this, event);
    if (event->button() == Qt::LeftButton)
        Grip.Release();
}
