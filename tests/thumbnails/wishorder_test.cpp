/*
 * Checks that OutwardFrom(count, from, to) lists the indices outside the clamped span from..to,
 * alternating after and before, each case naming itself on failure.
 */
#include <gtest/gtest.h>

#include "thumbnails/WishOrder.h"

namespace {

struct OrderCase {
    const char* what;
    int count, from, to;
    std::vector<int> order;
};

// For 7, 3, 5: after 5, before 2, after 6, before 1, then only 0 remains before.
const OrderCase Cases[] = {
    { "alternates after and before", 7, 3, 5, { 5, 2, 6, 1, 0 } },
    { "from the start: only after", 5, 0, 2, { 2, 3, 4 } },
    { "at the end: only before", 5, 3, 5, { 2, 1, 0 } },
    { "the whole list asked: nothing left", 4, 0, 4, {} },
    { "an empty span starts at its place", 4, 2, 2, { 2, 1, 3, 0 } },
    { "a span beyond the list is clamped", 3, 1, 9, { 0 } },
    { "a span before the list is clamped", 3, -4, 1, { 1, 2 } },
    { "an empty list", 0, 0, 0, {} },
};

TEST(WishOrderTest, OutwardFromTheSpanAskedFor)
{
    for (const OrderCase& c : Cases)
        EXPECT_EQ(OutwardFrom(c.count, c.from, c.to), c.order) << c.what;
}

} // namespace
