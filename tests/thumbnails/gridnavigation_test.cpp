/*
 * Table-driven tests of GridMove and RowInView on a grid shape given as picture count, columns and
 * rows in view. Each move case applies one key at a start index and names the index it must land
 * on. Each scrolling case gives the top row and a selected index and expects the new top row.
 */
#include <gtest/gtest.h>

#include "thumbnails/GridNavigation.h"

namespace {

struct MoveCase {
    const char* what;
    TGridShape shape;
    int from;
    TGridKey key;
    int to;
};

// 10 pictures in rows of 4 (the last row holds 8 and 9), 2 rows in view:
//  0 1 2 3
//  4 5 6 7
//  8 9
const TGridShape Ten { 10, 4, 2 };

// From 1, page down goes two rows to row 2, column 1, which is 9. From 3, row 2 has no column 3,
// so the last picture 9 is chosen. The stale 42 is clamped to 9, then moved left to 8, and an
// empty grid yields -1.
const MoveCase Moves[] = {
    { "right", Ten, 1, TGridKey::Right, 2 },
    { "right wraps into the next row", Ten, 3, TGridKey::Right, 4 },
    { "right stops at the end", Ten, 9, TGridKey::Right, 9 },
    { "left wraps into the previous row", Ten, 4, TGridKey::Left, 3 },
    { "left stops at the start", Ten, 0, TGridKey::Left, 0 },
    { "down", Ten, 1, TGridKey::Down, 5 },
    { "down into the short last row's end", Ten, 6, TGridKey::Down, 9 },
    { "down on the last row stays", Ten, 8, TGridKey::Down, 8 },
    { "up", Ten, 9, TGridKey::Up, 5 },
    { "up on the first row stays", Ten, 2, TGridKey::Up, 2 },
    { "home", Ten, 7, TGridKey::Home, 0 },
    { "end", Ten, 2, TGridKey::End, 9 },
    { "page down by the rows in view", Ten, 1, TGridKey::PageDown, 9 },
    { "page down past the end lands on the last row", Ten, 3, TGridKey::PageDown, 9 },
    { "page down from the last row", Ten, 8, TGridKey::PageDown, 8 },
    { "page up by the rows in view", Ten, 9, TGridKey::PageUp, 1 },
    { "page up past the start lands on the first row", Ten, 6, TGridKey::PageUp, 2 },
    { "a stale index is clamped first", Ten, 42, TGridKey::Left, 8 },
    { "one column", { 3, 1, 1 }, 0, TGridKey::Down, 1 },
    { "columns of 0 count as 1", { 3, 0, 0 }, 1, TGridKey::PageDown, 2 },
    { "empty grid", { 0, 4, 2 }, 0, TGridKey::End, -1 },
};

} // namespace

TEST(GridNavigation, KeysMoveTheSelection)
{
    for (const MoveCase& c : Moves)
        EXPECT_EQ(GridMove(c.shape, c.from, c.key), c.to) << c.what;
}

TEST(GridNavigation, TheSelectedRowIsScrolledIntoViewByTheLeastMove)
{
    struct Case {
        // top is the first row in view. With two rows in view, index 9 sits in row 2, so the least
        // scroll from top 0 is to top 1.
        int top, index, expected;
    } cases[] = {
        { 0, 5, 0 },  // row 1 is in view
        { 0, 9, 1 },  // row 2 below: scrolled by one row
        { 2, 1, 0 },  // above: to its row
        { 1, 6, 1 },  // in view
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowInView(Ten, c.top, c.index), c.expected) << c.top << " " << c.index;
}
