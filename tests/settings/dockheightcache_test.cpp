// The dock height kept between starts: it is used only under the signature
// it was stored with, and a damaged file gives no height instead of a wrong
// one.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestFiles.h"
#include "settings/DockHeightCache.h"

namespace {

TEST(DockHeightCache, AHeightIsReadBackOnlyUnderItsSignature)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DockHeight.cache");
    EXPECT_EQ(DockHeightCache::Read(file, "a"), std::nullopt);  // none yet

    DockHeightCache::Write(file, "6.4.2|fusion|0|actOpen,-", 57);
    EXPECT_EQ(DockHeightCache::Read(file, "6.4.2|fusion|0|actOpen,-"), 57);
    EXPECT_EQ(DockHeightCache::Read(file, "6.4.2|fusion|1|actOpen,-"), std::nullopt);

    DockHeightCache::Write(file, "other", 0);  // a new signature replaces the old
    EXPECT_EQ(DockHeightCache::Read(file, "other"), 0);
    EXPECT_EQ(DockHeightCache::Read(file, "6.4.2|fusion|0|actOpen,-"), std::nullopt);
}

TEST(DockHeightCache, ADamagedFileGivesNoHeight)
{
    struct Case {
        const char* contents;
    } cases[] = {
        {""},
        {"sig"},            // no height line
        {"sig\n"},          // an empty one
        {"sig\nabc\n"},     // not a number
        {"sig\n-4\n"},      // negative
        {"sig\n99999\n"},   // beyond any dock
        {"sig\n5x\n"},      // trailing garbage
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("DockHeight.cache");
    for (const Case& c : cases) {
        TestFiles::Write(file, c.contents);
        EXPECT_EQ(DockHeightCache::Read(file, "sig"), std::nullopt) << c.contents;
    }
    // A sane height is stored over the damage.
    DockHeightCache::Write(file, "sig", 31);
    EXPECT_EQ(DockHeightCache::Read(file, "sig"), 31);
}

} // namespace
