/*
 * Sizes the prefetch budget from physical memory and counts the current picture's neighbours that
 * fit in it.
 */
#include "imagelist/PrefetchBudget.h"

#include <algorithm>
#include <unistd.h>

namespace PrefetchBudget {

int64_t ForMemory(int64_t physicalBytes)
{
    return std::clamp(physicalBytes / 8, MinBytes, MaxBytes);
}

int64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell; the 0 then leads ForMemory to MinBytes.
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
}

std::vector<int> NearestFirst(int position, int radius, int count)
{
    std::vector<int> out;
    for (int d = 1; d <= radius; ++d) {
        if (position + d < count)
            out.push_back(position + d);
        if (position - d >= 0 && position - d < count)
            out.push_back(position - d);
    }
    return out;
}

int Fitting(int64_t currentBytes, std::span<const int64_t> nearestFirst, int64_t budget)
{
    const int64_t current = std::max<int64_t>(currentBytes, 0);
    int64_t held = current;
    int n = 0;
    for (const int64_t bytes : nearestFirst) {
        // Budget 100, current 40, sizes 30 and -1: 70 fits, then the unknown counts as 40, 110
        // exceeds, so 1.
        held += bytes < 0 ? current : bytes;
        if (held > budget)
            break;
        ++n;
    }
    return n;
}

} // namespace PrefetchBudget
