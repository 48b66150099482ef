// The dock height kept between starts: it is used only under the signature
// it was stored with, and a damaged file gives no height instead of a wrong
// one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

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

// A cache name that is no file of ours (a link to a device or to another
// file, a FIFO, a folder) gives no height, at once, and is never replaced:
// a saving file follows links, and would put the cache in the device's place.
TEST(DockHeightCache, WhatIsNoFileOfOursIsNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    // The device lives in the test's folder where a device can be made, so
    // that a faulty write cannot reach the system's own.
    QString zero = dir.filePath("zero");
    if (::mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        zero = QStringLiteral("/dev/zero");
    TestFiles::Write(dir.filePath("other"), "sig\n12\n");
    const QString file = dir.filePath("DockHeight.cache");
    const struct {
        const char* what;
        std::function<bool()> make;
        std::optional<int> read;
        std::function<bool()> untouched;
    } cases[] = {
        {"link to a device", [&] { return QFile::link(zero, file); }, std::nullopt,
         [&] { return QFileInfo(zero).exists() && !QFileInfo(zero).isFile(); }},
        {"link to another file", [&] { return QFile::link(dir.filePath("other"), file); }, 12,
         [&] { return TestFiles::Read(dir.filePath("other")) == "sig\n12\n"; }},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }, std::nullopt,
         [&] { return !QFileInfo(file).isFile(); }},
        {"folder", [&] { return QDir().mkdir(file); }, std::nullopt, [&] { return QFileInfo(file).isDir(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(DockHeightCache::Read(file, "sig"), c.read);
        DockHeightCache::Write(file, "sig", 31);
        EXPECT_TRUE(c.untouched());
        EXPECT_FALSE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink()) << "replaced by a file";
        QDir().rmdir(file);
        QFile::remove(file);
    }
}

} // namespace
