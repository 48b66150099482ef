/*
 * The overview rectangle's drag: Press arms it, Move computes the next top-left axis by axis, and
 * the grip is written back so that a refused step moves it.
 */
#include "display/TMovableGrip.h"

#include <cstdint>

namespace {

// One axis of the rule; grip slides to mouse when the step is refused.
int Step(int mouse, int& grip, int position, int size, int parent)
{
    // Formed in 64 bits, so that large coordinates cannot overflow before the bounds check.
    const int64_t next = int64_t(position) + (int64_t(mouse) - grip);
    if (next >= 0 && next + size <= parent)
        return int(next);
    grip = mouse;
    return position;
}

} // namespace

void TMovableGrip::Press(QPoint at)
{
    if (!Movable)
        return;
    IsMoving = true;
    Grip = at;
}

QPoint TMovableGrip::Move(QPoint mouse, QPoint position, QSize size, QSize parent)
{
    if (!IsMoving)
        return position;
    int gx = Grip.x();
    int gy = Grip.y();
    const QPoint next(Step(mouse.x(), gx, position.x(), size.width(), parent.width()),
                      Step(mouse.y(), gy, position.y(), size.height(), parent.height()));
    Grip = QPoint(gx, gy);
    return next;
}
