// Fitting a stored window rectangle to the screens: huge and inverted sizes,
// coordinates at the ends of 32 bits, a title bar off every screen, two
// screens side by side, and ordinary placements that must not move.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>

#include "settings/WindowFit.h"

// Found by argument lookup: TWindowRect lives in the global namespace.
static void PrintTo(const TWindowRect& r, std::ostream* os)
{
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

static bool operator==(const TWindowRect& a, const TWindowRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

namespace {

const QList<QRect> OneScreen { QRect(0, 0, 1024, 768) };
// A 1920 x 1080 primary with a 1280 x 1024 screen to its left, lower down.
const QList<QRect> TwoScreens { QRect(0, 0, 1920, 1080), QRect(-1280, 200, 1280, 1024) };
// A work area that a panel at the top shortens.
const QList<QRect> WithPanel { QRect(0, 28, 1024, 740) };

struct FitCase {
    const char* what;
    QList<QRect> screens;
    TWindowRect stored;
    TWindowRect fitted;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, FitsTheScreens)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitWindowRect(c.stored, c.screens), c.fitted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFit,
    ::testing::Values(
        FitCase { "ordinary window stays", OneScreen, { 100, 80, 642, 504 }, { 100, 80, 642, 504 } },
        FitCase { "whole screen stays", OneScreen, { 0, 0, 1024, 768 }, { 0, 0, 1024, 768 } },
        FitCase { "hanging over the right edge stays", OneScreen, { 700, 300, 1242, 724 },
            { 700, 300, 1242, 724 } },
        FitCase { "huge size shrinks to the desktop", OneScreen, { 0, 0, INT_MAX, INT_MAX },
            { 0, 0, 1024, 768 } },
        FitCase { "huge size from the middle covers the screen", OneScreen, { 200, 100, INT_MAX, INT_MAX },
            { 0, 0, 1024, 768 } },
        FitCase { "inverted size is one pixel", OneScreen, { 40, 50, INT_MIN, 50 }, { 40, 50, 41, 51 } },
        FitCase { "title above the screen moves down", OneScreen, { 0, INT_MIN, 600, 400 },
            { 0, 0, 600, 768 } },
        FitCase { "far right moves back", OneScreen, { INT_MAX, 10, INT_MIN, 500 },
            { 1023, 10, 1024, 500 } },
        FitCase { "far left and low moves to the corner", OneScreen, { INT_MIN, INT_MAX, INT_MIN + 500, INT_MAX },
            { 0, 767, 500, 768 } },
        FitCase { "title just off the left edge", OneScreen, { -550, 100, 50, 500 }, { 0, 100, 600, 500 } },
        FitCase { "title under the panel moves below it", WithPanel, { 100, 10, 600, 400 },
            { 100, 28, 600, 418 } },
        FitCase { "two screens: huge size spans both", TwoScreens, { -1280, 0, INT_MAX, INT_MAX },
            { -1280, 0, 1920, 1224 } },
        FitCase { "two screens: on the second stays", TwoScreens, { -1000, 300, -200, 900 },
            { -1000, 300, -200, 900 } },
        FitCase { "two screens: title in the gap above the second", TwoScreens, { -1000, 50, -200, 650 },
            { -1000, 200, -200, 800 } },
        FitCase { "two screens: lost to the left joins the second", TwoScreens, { -90000, 400, -89000, 900 },
            { -1280, 400, -280, 900 } },
        FitCase { "no screens leaves it", QList<QRect> {}, { INT_MAX, INT_MIN, 5, 5 },
            { INT_MAX, INT_MIN, 5, 5 } }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::to_string(info.index); });

// Whatever was stored, the result has positive sides within the desktop and
// a title strip on a screen.
TEST(WindowFitSweep, EveryResultIsReachable)
{
    const int32_t values[] = { INT_MIN, -100000, -1281, -1, 0, 1, 500, 1919, 5000, INT_MAX };
    for (int32_t l : values)
        for (int32_t t : values)
            for (int32_t r : values)
                for (int32_t b : values) {
                    const TWindowRect f = FitWindowRect({ l, t, r, b }, TwoScreens);
                    ASSERT_GT(f.Right, f.Left);
                    ASSERT_GT(f.Bottom, f.Top);
                    ASSERT_LE(f.Right - f.Left, 3200);
                    ASSERT_LE(f.Bottom - f.Top, 1224);
                    const bool onOne = std::any_of(TwoScreens.begin(), TwoScreens.end(), [&](const QRect& s) {
                        return f.Top >= s.top() && f.Top <= s.bottom() && f.Left <= s.right()
                            && f.Right > s.left();
                    });
                    ASSERT_TRUE(onOne) << l << " " << t << " " << r << " " << b;
                }
}

} // namespace
