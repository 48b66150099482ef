#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "display/IViewCanvas.h"

// The main window's client area: the canvas the view draws on. The view
// draws into the area's picture when it is called; the widget shows that
// picture on every paint and asks for a full redraw when its size changes.
// The picture has the area's size in device pixels and is put on the screen
// one to one, so a screen of twice the density shows a picture at actual
// size pixel for pixel, and pictures are reduced once, to the screen's own
// pixels.
class TImageArea : public QWidget, public IViewCanvas {
public:
    explicit TImageArea(QWidget* parent = nullptr);

    QImage& Picture() override { return Canvas; }
    void Changed(const QRect& rect) override { update(WindowRect(rect)); }
    void Flush() override;
    qreal PixelRatio() const override { return devicePixelRatioF(); }

    // The window units that cover a rectangle of the picture's pixels.
    QRect WindowRect(const QRect& pictureRect) const;

    void SetBackColor(const QColor& color);
    std::function<void()> OnResized;  // the view redraws fully
    // Run once, from the event loop, after the next paint has reached the
    // screen: work that must not delay a picture.
    std::function<void()> AfterNextPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the picture fit the area's device pixels; true when it was made anew.
    bool FitCanvas();

    QImage Canvas;
    QColor Back = Qt::black;
};
