/*
 * Stateless index arithmetic over a row-major grid. GridMove maps a key to the next selected
 * index, and RowInView picks the top row to scroll to. Both treat Columns and PageRows below 1 as
 * 1.
 */
#include "thumbnails/GridNavigation.h"

#include <algorithm>

int GridMove(const TGridShape& shape, int current, TGridKey key)
{
    if (shape.Count <= 0)
        return -1;
    const int last = shape.Count - 1;
    const int columns = std::max(1, shape.Columns);
    const int page = std::max(1, shape.PageRows) * columns;
    // Example: current 50 with Count 10 starts from 9.
    const int at = std::clamp(current, 0, last);
    switch (key) {
    case TGridKey::Left:
        return std::max(0, at - 1);
    case TGridKey::Right:
        return std::min(last, at + 1);
    case TGridKey::Up:
        return at >= columns ? at - columns : at;
    case TGridKey::Down:
        // The last row may be short: Down from above its end goes to its end.
        if (at / columns == last / columns)
            return at;
        // Example: 10 pictures in 4 columns (last 9). From 6, Down gives min(9, 10) = 9.
        return std::min(last, at + columns);
    case TGridKey::Home:
        return 0;
    case TGridKey::End:
        return last;
    case TGridKey::PageUp:
        // Less than a page from the top lands in the first row, same column: 4 columns, 2 page
        // rows, from 5 gives 5 % 4 = 1.
        return at >= page ? at - page : at % columns;
    case TGridKey::PageDown:
        if (at + page <= last)
            return at + page;
        // Onto the last row, in the same column where it has one.
        {
            // Example: 10 pictures, 4 columns, 2 page rows. From 3, 3 + 8 = 11 passes 9, so the
            // last row starts at 8 and 8 + 3 = 11 is cut to 9.
            const int lastRowStart = last / columns * columns;
            return std::min(last, lastRowStart + at % columns);
        }
    }
    return at;
}

int RowInView(const TGridShape& shape, int topRow, int index)
{
    const int columns = std::max(1, shape.Columns);
    const int rows = std::max(1, shape.PageRows);
    const int row = std::max(0, index) / columns;
    // A row above the view becomes the top row; one below becomes the bottom row. With 3 page
    // rows, row 5 gives top row 3.
    if (row < topRow)
        return row;
    if (row >= topRow + rows)
        return row - rows + 1;
    // An index already in view leaves the top row unchanged, except that a negative topRow is
    // raised to 0.
    return std::max(0, topRow);
}
