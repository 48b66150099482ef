// The overview's arithmetic: the rectangle from the view's zoom and scroll
// and the scroll back from the rectangle, the click that centres it, the
// drag rule, the base corners, the opacity table, the press rule with the
// lock, and the translucency timer on a clock of the test's own.

#include <gtest/gtest.h>

#include <climits>

#include "display/OverviewPlacement.h"
#include "display/OverviewRect.h"
#include "display/TMovableGrip.h"
#include "display/TTranslucencyTimer.h"
#include "display/uZorvinView.h"

namespace {

using OverviewRect::TViewState;
using OverviewRect::TZoomRect;

// A 400 x 300 client area: the view's Width and Height are one more.
constexpr int AreaW = 401;
constexpr int AreaH = 301;

struct TRectCase {
    const char* Name;
    TViewState View;
    QSize Thumbnail;
    std::optional<TZoomRect> Expected;
};

TEST(OverviewRectTest, RectangleFromTheView)
{
    const TRectCase cases[] = {
        // 4000 x 3000 fitted at 10 %: the whole picture shows, the
        // rectangle is a little larger than the thumbnail.
        {"fit", {4000, 3000, 10, {0, 0}, AreaW, AreaH}, {198, 148}, TZoomRect{0, 0, 198, 148}},
        // At actual size a tenth of the picture shows; ties go to even.
        {"actual size", {4000, 3000, 100, {1000, 500}, AreaW, AreaH}, {198, 148}, TZoomRect{50, 25, 20, 15}},
        {"zoom 30", {4000, 3000, 30, {200, 100}, AreaW, AreaH}, {198, 148}, TZoomRect{33, 16, 66, 49}},
        // A 1-pixel picture enlarged to the area, and at 100 %.
        {"1 pixel enlarged", {1, 1, 30100, {0, 0}, AreaW, AreaH}, {168, 168}, TZoomRect{0, 0, 224, 168}},
        {"1 pixel at 100", {1, 1, 100, {0, 0}, AreaW, AreaH}, {168, 168}, TZoomRect{0, 0, 67368, 50568}},
        // A 20000 x 1000 panorama fitted at 2 %, its thumbnail 200 x 10.
        {"panorama fit", {20000, 1000, 2, {0, 0}, AreaW, AreaH}, {198, 8}, TZoomRect{0, 0, 198, 120}},
        // At 2000 % both sides round to 0: a rectangle of no size at 0, 0.
        {"panorama 2000", {20000, 1000, 2000, {200000, 10000}, AreaW, AreaH}, {198, 8}, TZoomRect{0, 0, 0, 0}},
        // 65535 pixels a side at a zoom whose 32-bit product would overflow.
        {"huge product", {65535, 65535, 40000, {0, 0}, AreaW, AreaH}, {198, 198}, TZoomRect{0, 0, 0, 0}},
        // Divisions by zero and values beyond the integers leave it as it was.
        {"zoom 0", {4000, 3000, 0, {0, 0}, AreaW, AreaH}, {198, 148}, std::nullopt},
        {"negative zoom", {4000, 3000, -10, {0, 0}, AreaW, AreaH}, {198, 148}, std::nullopt},
        {"no picture", {-1, -1, 100, {0, 0}, AreaW, AreaH}, {198, 148}, std::nullopt},
        {"zero width", {0, 3000, 100, {0, 0}, AreaW, AreaH}, {198, 148}, std::nullopt},
        {"area 0", {4000, 3000, 100, {10, 10}, 0, 0}, {198, 148}, std::nullopt},
        {"beyond int", {1, 1, 1, {0, 0}, INT_MAX, INT_MAX}, {198, 148}, std::nullopt},
    };
    for (const TRectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TZoomRect> r = OverviewRect::FromView(c.View, c.Thumbnail);
        ASSERT_EQ(r.has_value(), c.Expected.has_value());
        if (r) {
            EXPECT_EQ(*r, *c.Expected) << r->Left << "," << r->Top << " " << r->Width << "x" << r->Height;
        }
    }
}

// Every zoom step of the commands: the rectangle shrinks as the zoom grows,
// and scrolling back from it lands within one thumbnail pixel's worth of
// the scroll it was made from.
TEST(OverviewRectTest, EveryZoomStepRoundTrips)
{
    const QSize thumb(198, 148);
    int lastWidth = INT_MAX;
    for (int z = TZorvinView::ZoomInStep(0); z > 0; z = TZorvinView::ZoomInStep(z)) {
        SCOPED_TRACE(z);
        const int64_t sw = int64_t(4000) * z / 100;
        const int64_t sh = int64_t(3000) * z / 100;
        const QPoint scroll(int(std::max<int64_t>(0, sw / 3)), int(std::max<int64_t>(0, sh / 3)));
        const auto r = OverviewRect::FromView({4000, 3000, z, scroll, AreaW, AreaH}, thumb);
        ASSERT_TRUE(r.has_value());
        EXPECT_LE(r->Width, lastWidth);
        lastWidth = r->Width;
        if (r->Width == 0 || r->Height == 0)
            continue;
        const QPoint back = OverviewRect::MainScroll(*r, AreaW, AreaH, {-1, -1});
        EXPECT_LE(std::abs(back.x() - scroll.x()), AreaW / r->Width + 1);
        EXPECT_LE(std::abs(back.y() - scroll.y()), AreaH / r->Height + 1);
    }
}

TEST(OverviewRectTest, ScrollFromTheRectangle)
{
    const QPoint current(7, 9);
    // left x Width / rectangle width, ties to even.
    EXPECT_EQ(OverviewRect::MainScroll({50, 25, 20, 15}, AreaW, AreaH, current), QPoint(1002, 502));
    // A side of 0 keeps that axis's scroll; the other axis still moves.
    EXPECT_EQ(OverviewRect::MainScroll({5, 5, 0, 10}, AreaW, AreaH, current), QPoint(7, 150));
    EXPECT_EQ(OverviewRect::MainScroll({0, 0, 0, 0}, AreaW, AreaH, current), current);
    // A rectangle wider than the thumbnail pushed before its edge.
    EXPECT_EQ(OverviewRect::MainScroll({-26, -20, 224, 168}, AreaW, AreaH, current), QPoint(0, 0));
}

TEST(OverviewRectTest, ClickCentresTheRectangleInsideTheWindow)
{
    const QSize window(198, 148);
    struct {
        QPoint Click;
        int W, H;
        QPoint Expected;
    } cases[] = {
        {{100, 70}, 20, 15, {90, 63}},
        {{5, 5}, 20, 15, {0, 0}},          // raised to 0
        {{190, 140}, 20, 15, {178, 133}},  // lowered to window - rectangle
        {{188, 140}, 20, 15, {178, 133}},  // reaching the edge exactly counts too
        {{100, 70}, 224, 168, {-26, -20}}, // larger than the window: lowered last
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewRect::CentredAt(c.Click, c.W, c.H, window), c.Expected) << c.Click.x() << "," << c.Click.y();
}

TEST(OverviewRectTest, MovableWhenSmallerOnEitherAxis)
{
    const QSize window(200, 150);
    EXPECT_FALSE(OverviewRect::Movable(198, 148, window));
    EXPECT_TRUE(OverviewRect::Movable(195, 148, window));
    EXPECT_TRUE(OverviewRect::Movable(300, 145, window));
    EXPECT_FALSE(OverviewRect::Movable(196, 146, window));
}

TEST(MovableGripTest, StepsInsideTheParentAndSlidesTheGripAtAnEdge)
{
    const QSize size(20, 15);
    const QSize parent(198, 148);
    TMovableGrip grip;
    grip.Press({5, 5});
    ASSERT_TRUE(grip.Moving());
    QPoint at(50, 25);
    at = grip.Move({15, 8}, at, size, parent);
    EXPECT_EQ(at, QPoint(60, 28));
    // Far past the right edge: the x step is refused and the grip slides
    // to the mouse; y still follows.
    at = grip.Move({205, 6}, at, size, parent);
    EXPECT_EQ(at, QPoint(60, 29));
    // Back by 10 from where the mouse went: moves again from there.
    at = grip.Move({195, 5}, at, size, parent);
    EXPECT_EQ(at, QPoint(50, 29));
    // Exactly to the edges is allowed, one more is not.
    at = grip.Move({205 + 128, 5 + 104}, at, size, parent);
    EXPECT_EQ(at, QPoint(178, 133));
    at = grip.Move({206, 6}, at, size, parent);
    EXPECT_EQ(at, QPoint(178, 133));
    grip.Release();
    EXPECT_EQ(grip.Move({0, 0}, at, size, parent), at);
}

TEST(MovableGripTest, NotMovableIgnoresThePress)
{
    TMovableGrip grip;
    grip.Movable = false;
    grip.Press({5, 5});
    EXPECT_FALSE(grip.Moving());
    EXPECT_EQ(grip.Move({50, 50}, {0, 0}, {20, 15}, {198, 148}), QPoint(0, 0));
}

TEST(OverviewPlacementTest, BaseCornersPlaceKeepAndStore)
{
    const QSize screen(1024, 768);
    const QSize window(200, 150);
    const QPoint expected[] = {{10, 20}, {10, 598}, {814, 20}, {814, 598}};
    for (int spot = 0; spot < 4; ++spot) {
        SCOPED_TRACE(spot);
        const auto at = OverviewPlacement::FromBase(spot, 10, 20, window, screen);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, expected[spot]);
        EXPECT_EQ(OverviewPlacement::ToBase(spot, QRect(*at, window), screen), QPoint(10, 20));
    }
    EXPECT_FALSE(OverviewPlacement::FromBase(4, 10, 20, window, screen));
    EXPECT_FALSE(OverviewPlacement::ToBase(255, QRect({1, 2}, window), screen));

    // Preset "小" and a 4000 x 3000 picture: 200 x 170 becomes 200 x 150;
    // a bottom corner moves the top down by 20, a right corner keeps the
    // right edge when the width changes.
    const QRect was(50, 100, 200, 170);
    EXPECT_EQ(OverviewPlacement::KeepBase(0, was, {200, 150}, screen), QPoint(50, 100));
    EXPECT_EQ(OverviewPlacement::KeepBase(1, was, {200, 150}, screen), QPoint(50, 120));
    EXPECT_EQ(OverviewPlacement::KeepBase(2, was, {170, 170}, screen), QPoint(80, 100));
    EXPECT_EQ(OverviewPlacement::KeepBase(3, was, {170, 150}, screen), QPoint(80, 120));
    EXPECT_EQ(OverviewPlacement::KeepBase(7, was, {170, 150}, screen), QPoint(50, 100));

    // Absurd stored numbers give a far-away window, not an overflow.
    const auto far = OverviewPlacement::FromBase(3, INT_MIN, INT_MIN, window, screen);
    ASSERT_TRUE(far.has_value());
    EXPECT_GT(far->x(), 1000000);
    EXPECT_GT(far->y(), 1000000);
    const auto stored = OverviewPlacement::ToBase(3, QRect({-16777215, -16777215}, window), screen);
    ASSERT_TRUE(stored.has_value());
    EXPECT_GT(stored->x(), 1000000);
}

TEST(OverviewPlacementTest, PresetsAndOpacityTable)
{
    EXPECT_EQ(OverviewPlacement::PresetSize(1), QSize(200, 170));
    EXPECT_EQ(OverviewPlacement::PresetSize(2), QSize(276, 211));
    EXPECT_EQ(OverviewPlacement::PresetSize(3), QSize(369, 296));
    EXPECT_EQ(OverviewPlacement::PresetOf({276, 211}), 2);
    EXPECT_EQ(OverviewPlacement::PresetOf({276, 210}), 0);

    const int alphas[] = {255, 230, 204, 178, 153, 128, 102, 76, 51, 25, 13};
    for (size_t i = 0; i < std::size(alphas); ++i) {
        const int percent = OverviewPlacement::OpacityPercents[i];
        EXPECT_EQ(OverviewPlacement::AlphaOfPercent(percent), alphas[i]) << percent;
        EXPECT_EQ(OverviewPlacement::PercentOfAlpha(alphas[i]), percent);
    }
    EXPECT_EQ(OverviewPlacement::PercentOfAlpha(100), 0);  // a stored 100 checks no item
}

TEST(OverviewPlacementTest, PressMovesTheWindowUnlessLockedOrOnTheRectangle)
{
    using OverviewPlacement::TPress;
    struct {
        Qt::MouseButton Button;
        Qt::MouseButtons Held;
        bool OnRect, Locked;
        TPress Expected;
    } cases[] = {
        {Qt::LeftButton, Qt::LeftButton, false, false, TPress::MoveWindow},
        {Qt::LeftButton, Qt::LeftButton, false, true, TPress::None},   // locked
        {Qt::LeftButton, Qt::LeftButton, true, false, TPress::None},   // the rectangle drags itself
        {Qt::MiddleButton, Qt::MiddleButton, false, true, TPress::ToggleShowMode},
        {Qt::MiddleButton, Qt::MiddleButton, true, false, TPress::ToggleShowMode},
        {Qt::RightButton, Qt::RightButton, false, false, TPress::None},
        {Qt::RightButton, Qt::LeftButton | Qt::RightButton, false, false, TPress::MoveWindow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewPlacement::PressAction(c.Button, c.Held, c.OnRect, c.Locked), c.Expected)
            << int(c.Button) << " locked " << c.Locked;
}

TEST(TranslucencyTimerTest, TurnsTranslucentTwoSecondsAfterTheLastMove)
{
    int64_t now = 1000;
    TTranslucencyTimer timer([&] { return now; });
    EXPECT_FALSE(timer.Poll());  // not running
    timer.SetRunning(true);
    now += 500;
    EXPECT_EQ(timer.MsUntilDue(), 1500);
    // Starting it again does not restart the wait.
    timer.SetRunning(true);
    now += 1499;
    EXPECT_FALSE(timer.Poll());
    now += 1;
    EXPECT_TRUE(timer.Poll());
    EXPECT_EQ(timer.MsUntilDue(), -1);

    // The mouse over the window: opaque, and two more seconds from there.
    now += 500;
    timer.MouseMoved();
    EXPECT_FALSE(timer.Translucent());
    now += 1999;
    EXPECT_FALSE(timer.Poll());
    now += 1;
    EXPECT_TRUE(timer.Poll());

    // Turned off: opaque at once, and it stays so whatever the clock says.
    timer.SetRunning(false);
    EXPECT_FALSE(timer.Translucent());
    timer.MouseMoved();
    now += 10000;
    EXPECT_FALSE(timer.Poll());
    EXPECT_EQ(timer.MsUntilDue(), -1);
}

} // namespace
