#include <gtest/gtest.h>

#include "platform/IccProfileAtoms.h"

namespace {

// Screen 0 has the plain name, the others a suffix, as colour tools write them.
TEST(IccProfileAtoms, OneNamePerScreen)
{
    EXPECT_EQ(IccProfileAtoms::NameOf(0), QByteArray("_ICC_PROFILE"));
    EXPECT_EQ(IccProfileAtoms::NameOf(1), QByteArray("_ICC_PROFILE_1"));
    EXPECT_EQ(IccProfileAtoms::NameOf(12), QByteArray("_ICC_PROFILE_12"));
    EXPECT_EQ(IccProfileAtoms::NameOf(-1), QByteArray("_ICC_PROFILE"));
}

} // namespace
