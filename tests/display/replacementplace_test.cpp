// Where the view stands when the shown picture is replaced by the same
// entry's picture decoded anew: at its full size, or from a rewritten file.

#include <gtest/gtest.h>

#include "display/ReplacementPlace.h"

namespace {

// One row of a table: the shown picture's state as the view held it, then the new picture's size
// and reduction, then the zoom and scroll that Place must give for them.
struct PlaceCase {
    const char* Title;
    ReplacementPlace::TShown Shown;
    QSize Picture;
    int Reduction;
    int Zoom;
    QPoint Scroll;
};

// A client of 1024 x 768: the view area's Width and Height are one more.
const QSize Area(1025, 769);

// In the first case the shown picture is half scale, so the client's centre (512, 384) lies on
// spot (1024, 768) of the full picture. At 100 % the scroll that keeps it central is 1024 − 512 =
// 512 and 768 − 384 = 384. The centred 800 × 600 case works the same way: its centre (800, 600) at
// full size gives 288 and 216.
TEST(ReplacementPlace, TheSpotUnderTheCentreStaysAndTheZoomIsReExpressed)
{
    const PlaceCase cases[] = {
        {"actual size of a half-scale picture: its centre spot stays at the centre",
         {{3000, 2000}, 2, true, false, 100, {0, 0}}, {6000, 4000}, 1, 100, {512, 384}},
        {"150 % of the half-scale picture is 75 % of the full one: the same view",
         {{3000, 2000}, 2, false, true, 150, {1000, 500}}, {6000, 4000}, 1, 75, {1000, 500}},
        {"a quarter-scale picture's sides were rounded up: 50.025 % is 50 %",
         {{1501, 1001}, 4, false, true, 200, {500, 200}}, {6001, 4001}, 1, 50, {499, 199}},
        {"a centred picture that grows past the area keeps its centre",
         {{800, 600}, 2, true, false, 100, {0, 0}}, {1600, 1200}, 1, 100, {288, 216}},
        {"at the far edge: the full picture's scroll stays inside it",
         {{3000, 2000}, 2, false, true, 200, {4975, 3231}}, {6000, 4000}, 1, 100, {4975, 3231}},
        {"both scales fit the area: nothing to scroll",
         {{400, 300}, 8, false, true, 110, {0, 0}}, {3200, 2400}, 1, 14, {0, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const ReplacementPlace::TPlace place = ReplacementPlace::Place(Area, c.Shown, c.Picture, c.Reduction);
        EXPECT_EQ(place.Zoom, c.Zoom);
        EXPECT_EQ(place.Scroll, c.Scroll);
    }
}

// The far-edge limit is the picture's side less the area's, not less the client's: 2000 − 1025 =
// 975 and 1500 − 769 = 731. The same rule gives 4975 and 3231 in the far-edge case of the first
// test.
TEST(ReplacementPlace, ARewrittenFileKeepsZoomAndScrollWithinTheNewPicture)
{
    const PlaceCase cases[] = {
        {"the same size: zoom and scroll as they were",
         {{3000, 2000}, 2, false, true, 150, {700, 400}}, {3000, 2000}, 2, 150, {700, 400}},
        {"actual size, the file now smaller: the scroll stops at its far edge",
         {{3000, 2000}, 1, true, false, 100, {1900, 1200}}, {2000, 1500}, 1, 100, {975, 731}},
        {"the file now fits the area: no scroll",
         {{3000, 2000}, 1, true, false, 100, {1900, 1200}}, {800, 600}, 1, 100, {0, 0}},
        {"fitted to the window: fitted again from the top-left",
         {{4000, 3000}, 1, false, false, 26, {15, 11}}, {4000, 3000}, 1, 26, {0, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const ReplacementPlace::TPlace place = ReplacementPlace::Place(Area, c.Shown, c.Picture, c.Reduction);
        EXPECT_EQ(place.Zoom, c.Zoom);
        EXPECT_EQ(place.Scroll, c.Scroll);
    }
}

} // namespace
