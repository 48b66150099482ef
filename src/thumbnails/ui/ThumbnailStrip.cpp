/*
 * Draws the files as a horizontal row of square cells whose side equals the strip height, scrolled
 * by a hidden horizontal bar that the wheel and KeepCurrentInView move. SetFiles and SetCurrent
 * change the list or the marked index; the strip then keeps that cell in view, sends the provider
 * an ordered wish list and repaints. A click only emits Opened: CurrentIndex changes only through
 * SetFiles or SetCurrent. Size, show and scroll events recompute the range and ask again, and
 * paintEvent draws the cells in view from the provider's thumbnails.
 */
#include "thumbnails/ui/ThumbnailStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "thumbnails/ThumbnailProvider.h"
#include "thumbnails/WishOrder.h"
#include "thumbnails/ui/ThumbnailCell.h"

TThumbnailStrip::TThumbnailStrip(TThumbnailProvider& provider, QWidget* parent)
    : QAbstractScrollArea(parent)
    , Provider(provider)
{
    setObjectName(QStringLiteral("ThumbnailStrip"));
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Sets StripHeight, the size hint and the scroll steps before anything is drawn.
    SetStripHeight(96);
    connect(&Provider, &TThumbnailProvider::Ready, viewport(), [this] { viewport()->update(); });
    connect(&Provider, &TThumbnailProvider::Recolored, viewport(), [this] {
        AskForVisible();
        viewport()->update();
    });
}

void TThumbnailStrip::SetStripHeight(int height)
{
    // 300 is clamped to 256 and 10 to 64; updateGeometry makes the layout read the new sizeHint.
    StripHeight = std::clamp(height, MinHeight, MaxHeight);
    resize(width(), StripHeight);
    updateGeometry();
    UpdateScrollRange();
}

QSize TThumbnailStrip::sizeHint() const
{
    return QSize(QAbstractScrollArea::sizeHint().width(), StripHeight);
}

int TThumbnailStrip::CellSide() const
{
    return StripHeight;
}

TThumbSize TThumbnailStrip::ThumbSize() const
{
    // The thumbnail square is the cell minus the padding on both sides: a 96-pixel strip gives 88,
    // and at ratio 2 ThumbSizeFor weighs 176 device pixels against the normal size.
    return ThumbSizeFor(CellSide() - 2 * ThumbnailCellPad, viewport()->devicePixelRatioF());
}

void TThumbnailStrip::SetFiles(const QStringList& paths, int current)
{
    Paths = paths;
    CurrentIndex = Paths.isEmpty() ? -1 : std::clamp(current, 0, int(Paths.size()) - 1);
    UpdateScrollRange();
    KeepCurrentInView();
    AskForVisible();
    viewport()->update();
}

void TThumbnailStrip::SetCurrent(int index)
{
    // Unlike the grid's Select, setting the same index again still repaints.
    if (index < 0 || index >= Paths.size())
        return;
    CurrentIndex = index;
    KeepCurrentInView();
    viewport()->update();
}

QRect TThumbnailStrip::CellRect(int index) const
{
    const int side = CellSide();
    // Cells touch with no gap: at side 96 and scroll 100, index 3 starts at x 188.
    return QRect(index * side - horizontalScrollBar()->value(), 0, side, side);
}

int TThumbnailStrip::IndexAt(QPoint point) const
{
    const int x = point.x() + horizontalScrollBar()->value();
    // A point above or below the strip's height gives -1.
    if (x < 0 || point.y() < 0 || point.y() >= CellSide())
        return -1;
    const int index = x / CellSide();
    return index < Paths.size() ? index : -1;
}

void TThumbnailStrip::UpdateScrollRange()
{
    horizontalScrollBar()->setSingleStep(CellSide());
    horizontalScrollBar()->setPageStep(viewport()->width());
    // 20 files at side 96 in an 800-pixel viewport give a range of 0 to 1120.
    horizontalScrollBar()->setRange(0, std::max(0, int(Paths.size()) * CellSide() - viewport()->width()));
}

// The current cell centred, so that its neighbours on both sides show.
void TThumbnailStrip::KeepCurrentInView()
{
    if (CurrentIndex < 0)
        return;
    const QRect cell = CellRect(CurrentIndex);
    // Scrolls only when the cell is not wholly in view, then centres it: index 10, side 96, width
    // 800 gives 960 + 48 - 400 = 608. The scroll bar clamps negative values near the start to 0.
    if (cell.left() < 0 || cell.right() >= viewport()->width())
        horizontalScrollBar()->setValue(CurrentIndex * CellSide() + CellSide() / 2 - viewport()->width() / 2);
}

void TThumbnailStrip::AskForVisible()
{
    // Recorded before the early return, so paintEvent's size check compares against the current
    // density.
    AskedSize = ThumbSize();
    if (Paths.isEmpty() || !isVisible())
        return;
    const int side = CellSide();
    const int first = horizontalScrollBar()->value() / side;
    // The + 2 covers cells cut at both ends.
    const int count = viewport()->width() / side + 2;
    const TThumbSize size = AskedSize;
    std::vector<TThumbJob> jobs;
    // The current one, then the visible ones, then a screenful either side.
    if (CurrentIndex >= 0)
        jobs.push_back({ Paths[CurrentIndex], size });
    // Skips the current index, which already leads the list, so it is never asked for twice.
    auto add = [&](int from, int to) {
        for (int i = std::max(0, from); i < std::min(int(Paths.size()), to); ++i)
            if (i != CurrentIndex)
                jobs.push_back({ Paths[i], size });
    };
    add(first, first + count);
    add(first + count, first + 2 * count);
    add(first - count, first);
    // Then the rest of the folder outward, made ahead while the view is idle.
    for (int i : OutwardFrom(int(Paths.size()), first - count, first + 2 * count))
        if (i != CurrentIndex)
            jobs.push_back({ Paths[i], size, true });
    // One call with the whole ordered list; unlike the grid, the outward jobs ask for the strip's
    // own size.
    Provider.Want(jobs);
}

void TThumbnailStrip::Renew()
{
    AskForVisible();
    viewport()->update();
}

void TThumbnailStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    const int side = CellSide();
    const TThumbSize size = ThumbSize();
    // Moved to a screen of another density: the cells want the other size.
    if (size != AskedSize)
        QMetaObject::invokeMethod(this, [this] { AskForVisible(); }, Qt::QueuedConnection);
    const int first = horizontalScrollBar()->value() / side;
    // Like AskForVisible's count, the + 2 covers cells cut at either end.
    const int last = std::min(int(Paths.size()), first + viewport()->width() / side + 2);
    for (int i = first; i < last; ++i) {
        // The empty name draws no caption.
        TCellLook look { Provider.Thumbnail(Paths[i], size), Provider.HasFailed(Paths[i]), i == CurrentIndex, {} };
        DrawThumbnailCell(painter, CellRect(i), look);
    }
}

void TThumbnailStrip::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    // Only the left button opens, and the marked index is left for the owner of the signal to
    // change.
    if (event->button() == Qt::LeftButton && index >= 0)
        emit Opened(index);
}

void TThumbnailStrip::wheelEvent(QWheelEvent* event)
{
    // The vertical delta wins, and the horizontal one serves when it is 0. One 120-unit notch
    // moves one cell; a touchpad delta of 10 at side 96 moves 10 * 96 / 120 = 8 pixels, and
    // setValue clamps at both ends.
    const int steps = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps * CellSide() / 120);
    // Accepted, so the wheel never scrolls a parent as well.
    event->accept();
}

void TThumbnailStrip::resizeEvent(QResizeEvent* event)
{
    // The page step and the range depend on the new width.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    KeepCurrentInView();
    AskForVisible();
}

void TThumbnailStrip::scrollContentsBy(int, int)
{
    AskForVisible();
    viewport()->update();
}

void TThumbnailStrip::showEvent(QShowEvent* event)
{
    // AskForVisible returns early while hidden, so showing the strip repeats the request.
    QAbstractScrollArea::showEvent(event);
    UpdateScrollRange();
    KeepCurrentInView();
    AskForVisible();
}
