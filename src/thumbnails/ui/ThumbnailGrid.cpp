/*
 * Shows a list of file paths as a centred grid of fixed 148 by 168 cells in a vertically scrolling
 * area, with the selection held in Current. SetFiles and Select change the list or the selection,
 * recompute the scroll range, scroll the selected row into view and repaint; resize, show and
 * scroll events redo the parts that depend on geometry. AskForVisible sends the provider one
 * ordered wish list per change, and paintEvent draws only the rows in view from whatever the
 * provider already holds, repainting again on its Ready signal. Keys become grid moves through
 * GridMove; Enter and a double click emit Opened, Escape emits Left.
 */
#include "thumbnails/ui/ThumbnailGrid.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <optional>

#include "thumbnails/ThumbnailProvider.h"
#include "thumbnails/WishOrder.h"
#include "thumbnails/ui/ThumbnailCell.h"

namespace {

// Only the keys GridMove handles map to a value; any other key gives nullopt, so keyPressEvent
// falls through to its own switch.
std::optional<TGridKey> GridKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return TGridKey::Left;
    case Qt::Key_Right: return TGridKey::Right;
    case Qt::Key_Up: return TGridKey::Up;
    case Qt::Key_Down: return TGridKey::Down;
    case Qt::Key_Home: return TGridKey::Home;
    case Qt::Key_End: return TGridKey::End;
    case Qt::Key_PageUp: return TGridKey::PageUp;
    case Qt::Key_PageDown: return TGridKey::PageDown;
    default: return std::nullopt;
    }
}

} // namespace

TThumbnailGrid::TThumbnailGrid(TThumbnailProvider& provider, QWidget* parent)
    : QAbstractScrollArea(parent)
    , Provider(provider)
{
    setObjectName(QStringLiteral("ThumbnailGrid"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(CellHeight / 4);
    // Ready only repaints, because paintEvent reads thumbnails straight from the provider;
    // Recolored also sends the wish list again before repainting.
    connect(&Provider, &TThumbnailProvider::Ready, viewport(), [this] { viewport()->update(); });
    connect(&Provider, &TThumbnailProvider::Recolored, viewport(), [this] {
        AskForVisible();
        viewport()->update();
    });
}

void TThumbnailGrid::SetFiles(const QStringList& paths, int current)
{
    Paths = paths;
    // An out-of-range current is clamped into the list, so current 12 with 5 files selects 4; an
    // empty list gives -1, which ScrollToSelection and the Enter key treat as no selection.
    Current = Paths.isEmpty() ? -1 : std::clamp(current, 0, int(Paths.size()) - 1);
    UpdateScrollRange();
    ScrollToSelection();
    AskForVisible();
    viewport()->update();
}

void TThumbnailGrid::Select(int index)
{
    // Ignores -1 from IndexAt for a click off the cells, and reselecting the current index does no
    // scroll or repaint. A scroll it causes reaches AskForVisible through scrollContentsBy.
    if (Paths.isEmpty() || index < 0 || index >= Paths.size() || index == Current)
        return;
    Current = index;
    ScrollToSelection();
    viewport()->update();
}

// The grid's thumbnails are the normal size's square on an ordinary
// screen, large ones on a dense screen.
TThumbSize TThumbnailGrid::ThumbSize() const
{
    // The choice depends only on the screen's device pixel ratio, never on the viewport's size.
    return ThumbSizeFor(ThumbPixels(TThumbSize::Normal), viewport()->devicePixelRatioF());
}

int TThumbnailGrid::Columns() const
{
    // A 600-pixel viewport gives 600 / 148 = 4 columns; a viewport narrower than one cell still
    // gets 1, so the index arithmetic never divides by zero.
    return std::max(1, viewport()->width() / CellWidth);
}

TGridShape TThumbnailGrid::Shape() const
{
    return { int(Paths.size()), Columns(), std::max(1, viewport()->height() / CellHeight) };
}

QRect TThumbnailGrid::CellRect(int index) const
{
    const int columns = Columns();
    // The columns are centred: 600 wide with 4 columns leaves (600 - 592) / 2 = 4 pixels. Index 5
    // then falls in column 1, row 1, at x 152 and y 168 minus the scroll value.
    const int left = (viewport()->width() - columns * CellWidth) / 2;
    return QRect(left + index % columns * CellWidth, index / columns * CellHeight - verticalScrollBar()->value(),
                 CellWidth, CellHeight);
}

// Inverse of CellRect. Points in the side margins give -1, and so do points past the last file in
// a partly filled last row, because the computed index reaches Paths.size().
int TThumbnailGrid::IndexAt(QPoint point) const
{
    const int columns = Columns();
    const int left = (viewport()->width() - columns * CellWidth) / 2;
    const int x = point.x() - left;
    const int y = point.y() + verticalScrollBar()->value();
    if (x < 0 || x >= columns * CellWidth || y < 0)
        return -1;
    const int index = y / CellHeight * columns + x / CellWidth;
    return index < Paths.size() ? index : -1;
}

void TThumbnailGrid::UpdateScrollRange()
{
    // Rows are rounded up: 10 files in 4 columns make 3 rows, so the range ends at 504 minus the
    // viewport height, or at 0 when every row fits.
    const int rows = (int(Paths.size()) + Columns() - 1) / Columns();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, rows * CellHeight - viewport()->height()));
}

void TThumbnailGrid::ScrollToSelection()
{
    // No selection means an empty list, so there is nothing to scroll to.
    if (Current < 0)
        return;
    const int top = verticalScrollBar()->value();
    const int y = Current / Columns() * CellHeight;
    // Scrolls as little as possible. With a 400-pixel viewport at scroll 0, a selection in row 2
    // has y 336, and 336 + 168 > 400 sets the value to 104; a row already wholly in view leaves
    // the bar as it is.
    if (y < top)
        verticalScrollBar()->setValue(y);
    else if (y + CellHeight > top + viewport()->height())
        verticalScrollBar()->setValue(y + CellHeight - viewport()->height());
}

// The cells in view first, in reading order, then a screenful below and
// above: scrolling on finds them made. Then the rest of the folder outward
// from there, made ahead while the view is idle.
void TThumbnailGrid::AskForVisible()
{
    // Recorded before the early return, so paintEvent's size check compares against the current
    // density even when nothing was sent.
    AskedSize = ThumbSize();
    if (Paths.isEmpty() || !isVisible())
        return;
    const int columns = Columns();
    const int firstRow = verticalScrollBar()->value() / CellHeight;
    // The + 1 covers a row cut at the bottom. At scroll 200 with a 400-pixel viewport, firstRow is
    // 1 and rows is 3: rows 1 to 3 go first, then 4 to 6, then -2 to 0, which the clamp in add
    // cuts to row 0. The outward jobs beyond that span all ask for the Normal size with the third
    // field set.
    const int rows = viewport()->height() / CellHeight + 1;
    const TThumbSize size = AskedSize;
    std::vector<TThumbJob> jobs;
    auto add = [&](int fromRow, int toRow) {
        // The clamp makes negative start rows and rows past the end harmless.
        for (int i = std::max(0, fromRow * columns); i < std::min(int(Paths.size()), toRow * columns); ++i)
            jobs.push_back({ Paths[i], size });
    };
    add(firstRow, firstRow + rows);
    add(firstRow + rows, firstRow + 2 * rows);
    add(firstRow - rows, firstRow);
    for (int i : OutwardFrom(int(Paths.size()), (firstRow - rows) * columns, (firstRow + 2 * rows) * columns))
        jobs.push_back({ Paths[i], TThumbSize::Normal, true });
    Provider.Want(jobs);
}

void TThumbnailGrid::Renew()
{
    AskForVisible();
    viewport()->update();
}

void TThumbnailGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (Paths.isEmpty())
        return;
    const int columns = Columns();
    // The new request is queued so that AskForVisible runs after this paint rather than in the
    // middle of it.
    const TThumbSize size = ThumbSize();
    // Moved to a screen of another density: the cells want the other size.
    if (size != AskedSize)
        QMetaObject::invokeMethod(this, [this] { AskForVisible(); }, Qt::QueuedConnection);
    // The + 2 rows cover a row cut at the top and one cut at the bottom.
    const int first = verticalScrollBar()->value() / CellHeight * columns;
    const int last = std::min(int(Paths.size()), first + (viewport()->height() / CellHeight + 2) * columns);
    for (int i = first; i < last; ++i) {
        const QString& path = Paths[i];
        // A null thumbnail draws the box while it is being made, HasFailed selects the mark, and
        // the caption is the file name without its folder.
        TCellLook look { Provider.Thumbnail(path, size), Provider.HasFailed(path), i == Current,
                         QFileInfo(path).fileName() };
        DrawThumbnailCell(painter, CellRect(i), look);
    }
}

void TThumbnailGrid::keyPressEvent(QKeyEvent* event)
{
    // Ctrl and Alt combinations go to the base class, so they never move the selection.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (const std::optional<TGridKey> key = GridKeyOf(event->key())) {
        // GridMove derives the new index from the shape; Select drops an unchanged or out-of-range
        // result.
        Select(GridMove(Shape(), Current, *key));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With an empty list there is no selection, and Enter emits nothing.
        if (Current >= 0)
            emit Opened(Current);
        return;
    case Qt::Key_Escape:
        emit Left();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TThumbnailGrid::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects; a click on empty space gives -1, which Select ignores, so the
    // selection stays.
    if (event->button() == Qt::LeftButton)
        Select(IndexAt(event->position().toPoint()));
}

void TThumbnailGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    // The press of a double click has already selected through mousePressEvent, so Select is a
    // no-op here; on empty space nothing is opened.
    if (event->button() == Qt::LeftButton && index >= 0) {
        Select(index);
        emit Opened(index);
    }
}

void TThumbnailGrid::resizeEvent(QResizeEvent* event)
{
    // The base runs first, and then the range, the page step and the column count follow the new
    // size, which can move the selected row out of view.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    ScrollToSelection();
    AskForVisible();
}

void TThumbnailGrid::scrollContentsBy(int, int)
{
    // Called on every change of the scroll bar's value; every cell position depends on that value,
    // so the whole viewport is redrawn rather than shifted.
    AskForVisible();
    viewport()->update();
}

void TThumbnailGrid::showEvent(QShowEvent* event)
{
    // AskForVisible returns early while the grid is hidden, so showing it repeats the request.
    QAbstractScrollArea::showEvent(event);
    UpdateScrollRange();
    ScrollToSelection();
    AskForVisible();
}
