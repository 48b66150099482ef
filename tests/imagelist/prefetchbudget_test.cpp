// The prefetch budget's decisions: its size for a machine, the order in which
// neighbours claim it, and how many of them fit.

#include <gtest/gtest.h>

#include "imagelist/PrefetchBudget.h"

namespace {

// Kept as int64_t so that products such as 2 * GiB do not overflow int.
constexpr int64_t MiB = int64_t(1) << 20;
constexpr int64_t GiB = int64_t(1) << 30;

TEST(PrefetchBudget, AnEighthOfTheMemoryWithinItsBounds)
{
    // The expected budget is an eighth of the memory, kept between 512 MiB and 2 GiB. An unknown
    // size, given as 0, gets the least. For example, 12 GiB / 8 is 1536 MiB.
    const struct {
        int64_t Memory;
        int64_t Budget;
    } cases[] = {
        {0, 512 * MiB},          // unknown
        {2 * GiB, 512 * MiB},    // an eighth is less than the least
        {4 * GiB, 512 * MiB},
        {8 * GiB, 1 * GiB},
        {12 * GiB, 1536 * MiB},
        {16 * GiB, 2 * GiB},
        {64 * GiB, 2 * GiB},     // never more than the most
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefetchBudget::ForMemory(c.Memory), c.Budget) << c.Memory;
}

TEST(PrefetchBudget, NeighboursNearestFirstTheNextBeforeThePrevious)
{
    // The indices within Radius of Position, nearest first and the next before the previous at
    // each distance, skipping those outside 0 to Count - 1. With Position 1, Radius 3 and Count 3,
    // this leaves 2 then 0.
    const struct {
        int Position, Radius, Count;
        std::vector<int> Order;
    } cases[] = {
        {10, 2, 100, {11, 9, 12, 8}},
        {0, 2, 10, {1, 2}},
        {9, 2, 10, {8, 7}},
        {1, 3, 3, {2, 0}},
        {5, 0, 10, {}},
        {0, 2, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefetchBudget::NearestFirst(c.Position, c.Radius, c.Count), c.Order)
            << c.Position << " r " << c.Radius << " of " << c.Count;
}

TEST(PrefetchBudget, NeighboursFitNearestFirstWhileTheBudgetLasts)
{
    // Neighbours are taken in order while the current's size plus theirs stays within Budget, and
    // the first that does not fit ends the count. For example, 40 + 30 + 30 = 100 fits, while 40 +
    // 30 + 31 = 101 fits only one. An unknown size (-1) is taken as the current's size, or as zero
    // when the current's size is unknown too. In the large case, two pictures need 2048000000
    // bytes, which fits within 2 GiB, but three would not.
    const struct {
        const char* Title;
        int64_t Current;
        std::vector<int64_t> Neighbours;
        int64_t Budget;
        int Fitting;
    } cases[] = {
        {"all small ones fit", 10, {10, 10, 10, 10}, 100, 4},
        {"exactly the budget fits", 40, {30, 30}, 100, 2},
        {"one byte over stops there", 40, {30, 31}, 100, 1},
        {"a farther small one is not taken past a big one", 10, {95, 1, 1}, 100, 0},
        {"a current picture over the budget is kept, no neighbour", 150, {1}, 100, 0},
        {"an unknown size is taken as the current's", 30, {-1, 30, -1}, 100, 2},
        {"an unknown size beside an unknown current counts as nothing", -1, {-1, -1, 100, 1}, 100, 3},
        {"no neighbours", 10, {}, 100, 0},
        {"the 16000 x 16000 case: one neighbour beside the current", 1024000000,
         {1024000000, 1024000000, 1024000000}, 2 * GiB, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefetchBudget::Fitting(c.Current, c.Neighbours, c.Budget), c.Fitting) << c.Title;
}

} // namespace
