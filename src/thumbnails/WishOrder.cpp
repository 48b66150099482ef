/*
 * Lists the indices outside a span, alternating after and before it, outward, until both ends of
 * 0..count are reached; with count 6 and span 2..4 the order is 4, 1, 5, 0.
 */
#include "thumbnails/WishOrder.h"

#include <algorithm>

std::vector<int> OutwardFrom(int count, int from, int to)
{
    from = std::clamp(from, 0, count);
    // to is clamped to at least from, so an inverted span becomes empty.
    to = std::clamp(to, from, count);
    std::vector<int> order;
    order.reserve(size_t(count - (to - from)));
    for (int after = to, before = from - 1; after < count || before >= 0; ++after, --before) {
        if (after < count)
            order.push_back(after);
        if (before >= 0)
            order.push_back(before);
    }
    return order;
}
