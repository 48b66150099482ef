#pragma once

// The drag rule of a movable rectangle inside its parent (the overview's
// rectangle). A left press while movable starts the moving state and keeps
// the press point as the grip. On each move, each axis on its own: the new
// position = position + (mouse - grip) is taken when the rectangle stays
// wholly inside the parent; otherwise the rectangle stays and the grip
// slides to the mouse, so that moving back moves it again from where the
// mouse then is. Mouse points are in the rectangle's own coordinates, as a
// widget receives them.

#include <QPoint>
#include <QSize>

class TMovableGrip {
public:
    bool Movable = true;

    void Press(QPoint at);
    // The rectangle's new top-left in its parent.
    QPoint Move(QPoint mouse, QPoint position, QSize size, QSize parent);
    void Release() { IsMoving = false; }
    bool Moving() const { return IsMoving; }

private:
    QPoint Grip;
    bool IsMoving = false;
};
