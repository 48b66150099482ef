#pragma once

#include <QWidget>
#include <functional>

#include "display/TMovableGrip.h"

class QMouseEvent;

// A raised framed rectangle that the user drags inside its parent while it
// is Movable (the overview's rectangle). A left press starts the moving
// state, the release ends it (after OnMouseUp, which can still see it
// moving); the drag rule is TMovableGrip's. Its mouse events go on to the
// handlers of the window it lies on.
class TMovableBevel : public QWidget {
public:
    explicit TMovableBevel(QWidget* parent);

    bool Movable() const { return Grip.Movable; }
    void SetMovable(bool on) { Grip.Movable = on; }
    bool Moving() const { return Grip.Moving(); }

    std::function<void(TMovableBevel*, QMouseEvent*)> OnMouseDown;
    std::function<void(TMovableBevel*, QMouseEvent*)> OnMouseMove;
    std::function<void(TMovableBevel*, QMouseEvent*)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TMovableGrip Grip;
};
