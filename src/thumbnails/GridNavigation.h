#pragma once

// The keyboard of a grid of thumbnails laid out in rows of `Columns`, in the
// list's order: where a key moves the selection. Arrows move by one cell and
// stop at the ends (Left from a row's first cell goes to the previous row's
// last, as reading order does; Up from the first row stays); Home and End go
// to the first and last picture; Page Up/Down move by the rows that fit in
// the view, landing on the last row's cell or the first row's when a page
// would pass the end.
enum class TGridKey { Left, Right, Up, Down, Home, End, PageUp, PageDown };

struct TGridShape {
    int Count = 0;       // pictures
    int Columns = 1;     // cells per row, at least 1
    int PageRows = 1;    // whole rows in view, at least 1
};

// The index the key selects from `current` (clamped into the list first);
// -1 for an empty grid.
int GridMove(const TGridShape& shape, int current, TGridKey key);

// The first row to show so that the row of `index` is in view, moving the
// view as little as possible from `topRow`.
int RowInView(const TGridShape& shape, int topRow, int index);
