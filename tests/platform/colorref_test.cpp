#include <gtest/gtest.h>

#include "platform/ColorRef.h"

namespace {

struct TColorCase {
    uint32_t Stored;  // 0x00BBGGRR
    QRgb Rgb;
};

// Red sits in the low byte; the high byte of a stored value means nothing
// (a negative BackColor is still a colour).
constexpr TColorCase Cases[] = {
    {0x000000FFu, 0xFFFF0000u},
    {0x0000FF00u, 0xFF00FF00u},
    {0x00FF0000u, 0xFF0000FFu},
    {0x00336699u, 0xFF996633u},
    {0xFF336699u, 0xFF996633u},
    {0xFFFFFFFFu, 0xFFFFFFFFu},
};

TEST(ColorRefTest, StoredValuesAreBlueGreenRed)
{
    for (const TColorCase& c : Cases) {
        EXPECT_EQ(ColorRef::ToRgb(c.Stored), c.Rgb) << std::hex << c.Stored;
        EXPECT_EQ(ColorRef::FromRgb(c.Rgb), c.Stored & 0x00FFFFFFu) << std::hex << c.Stored;
    }
    EXPECT_EQ(ColorRef::FromRgb(0x80996633u), 0x00336699u) << "alpha is dropped";
}

} // namespace
