/*
 * Checks KeepStoredPosition, which builds the placement to save from the window's present
 * rectangle and maximized flag together with the stored rectangle. Each case gives the expected
 * four edges, and the maximized flag must pass through unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "settings/PlacementKeep.h"

namespace {

// Where the window system hides positions, the saved placement takes the
// stored position and the window's present size and state.
TEST(PlacementKeep, StoredPositionPresentSizeAndState)
{
    const struct {
        const char* what;
        TWindowRect now;
        bool maximized;
        TWindowRect stored;
        TWindowRect expected;
    } cases[] = {
        {"resized at a reported 0,0", {0, 0, 800, 600}, false, {120, 80, 662, 504}, {120, 80, 920, 680}},
        {"maximized keeps its normal size", {0, 0, 542, 424}, true, {-30, 40, 500, 500}, {-30, 40, 512, 464}},
        {"nothing stored yet", {0, 0, 542, 424}, false, {0, 0, 0, 0}, {0, 0, 542, 424}},
        {"far away stays in 32 bits", {0, 0, 1000, 1000}, false, {INT32_MAX - 10, INT32_MIN, 0, 0},
         {INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 1000}},
    };
    for (const auto& c : cases) {
        // In every case, right and bottom are the stored left and top plus the present width and
        // height. For example, 120+800 gives 920 and -30+542 gives 512. A sum past the 32-bit
        // range stops at INT32_MAX.
        const TWindowPlacement kept = KeepStoredPosition({c.now, c.maximized}, c.stored);
        EXPECT_EQ(kept.NormalRect.Left, c.expected.Left) << c.what;
        EXPECT_EQ(kept.NormalRect.Top, c.expected.Top) << c.what;
        EXPECT_EQ(kept.NormalRect.Right, c.expected.Right) << c.what;
        EXPECT_EQ(kept.NormalRect.Bottom, c.expected.Bottom) << c.what;
        EXPECT_EQ(kept.Maximized, c.maximized) << c.what;
    }
}

} // namespace
