/*
 * Tests TransferFile's copy and move with its three collision modes, CollisionName, and
 * MoveFileTo. The fixture makes src and dst folders inside a temporary folder. MakeSource writes a
 * file with a set modification time and mode 0640, so later checks can tell that the attributes
 * went with it, and ExpectNoLeftovers checks that no hidden .zorvin-* file remains. The cases
 * cover one file system, two threads racing for the same free names, a file sent onto itself, a
 * folder in the way and failure reports. Through TTestMount they also cover a second file system,
 * a full one and a read-only one, and each of these skips when nothing can be mounted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <utime.h>

#include "TestFiles.h"
#include "TestMount.h"
#include "platform/FileTransfer.h"

namespace {

using TestFiles::Read;
using TestFiles::Write;

class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Src = Dir.filePath("src");
        Dst = Dir.filePath("dst");
        ASSERT_TRUE(QDir().mkpath(Src));
        ASSERT_TRUE(QDir().mkpath(Dst));
    }

    // A source file with a known old time and unusual permissions.
    QString MakeSource(const QString& name, const QByteArray& bytes)
    {
        const QString path = Src + "/" + name;
        Write(path, bytes);
        const QByteArray p = QFile::encodeName(path);
        // Access and modification times are both set to 1000000000 seconds since the epoch;
        // ExpectCopiedAttributes checks the modification time.
        struct utimbuf times {1000000000, 1000000000};
        EXPECT_EQ(::utime(p.constData(), &times), 0);
        // The result must have mode 0640, so a transfer has to carry the source's permission bits
        // rather than those of a newly made file.
        EXPECT_EQ(::chmod(p.constData(), 0640), 0);
        return path;
    }

    static void ExpectCopiedAttributes(const QString& path)
    {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mtime, 1000000000);
        // Only the permission and special bits are compared; st_mode also holds the file type
        // bits.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }

    // No temporary file was left behind in folder.
    static void ExpectNoLeftovers(const QString& folder)
    {
        // Hidden is needed because the temporary names start with a dot, and QDir leaves such
        // entries out by default.
        EXPECT_TRUE(QDir(folder).entryList({".zorvin-*"}, QDir::Files | QDir::Hidden).isEmpty()) << folder.toStdString();
    }

    QTemporaryDir Dir;
    QString Src;
    QString Dst;
};

TEST(CollisionName, NumberGoesBeforeTheExtension)
{
    // Number 1 gives the name itself. From 2 on, the number goes before the last extension only,
    // and a name whose only dot leads it counts as having no extension.
    EXPECT_EQ(CollisionName("photo.jpg", 1), "photo.jpg");
    EXPECT_EQ(CollisionName("photo.jpg", 2), "photo (2).jpg");
    EXPECT_EQ(CollisionName("a.tar.gz", 3), "a.tar (3).gz");
    EXPECT_EQ(CollisionName("noext", 2), "noext (2)");
    EXPECT_EQ(CollisionName(".hidden", 2), ".hidden (2)");
}

struct TransferCase {
    const char* Title;
    bool Move;
    TCollision Mode;
    bool Existing;            // dst already holds a file of that name ("old")
    bool Ok;
    const char* ResultName;   // the file holding "new" afterwards
    const char* ExistingAfter;  // content of dst/a.jpg afterwards
};

TEST_F(FileTransferTest, CopyAndMoveOnOneFileSystem)
{
    // Fail refuses a taken name with EEXIST and keeps the old file; Replace overwrites it; Rename
    // keeps it and writes a (2).jpg.
    const TransferCase cases[] = {
        {"copy to a free name", false, TCollision::Fail, false, true, "a.jpg", "new"},
        {"move to a free name", true, TCollision::Fail, false, true, "a.jpg", "new"},
        {"copy onto a taken name fails", false, TCollision::Fail, true, false, "", "old"},
        {"move onto a taken name fails", true, TCollision::Fail, true, false, "", "old"},
        {"copy replacing", false, TCollision::Replace, true, true, "a.jpg", "new"},
        {"move replacing", true, TCollision::Replace, true, true, "a.jpg", "new"},
        {"copy renaming", false, TCollision::Rename, true, true, "a (2).jpg", "old"},
        {"move renaming", true, TCollision::Rename, true, true, "a (2).jpg", "old"},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // The destination is emptied for each case, and MakeSource writes the source again after a
        // move has removed it.
        QDir(Dst).removeRecursively();
        QDir().mkpath(Dst);
        const QString source = MakeSource("a.jpg", "new");
        if (c.Existing)
            Write(Dst + "/a.jpg", "old");
        const TFileOpResult r = TransferFile(source, Dst, c.Move, c.Mode);
        EXPECT_EQ(r.Ok, c.Ok) << r.Error.toStdString();
        EXPECT_EQ(Read(Dst + "/a.jpg"), QByteArray(c.ExistingAfter));
        if (c.Ok) {
            EXPECT_EQ(r.Path, Dst + "/" + c.ResultName);
            EXPECT_EQ(Read(r.Path), "new");
            // The result keeps its time and mode whether it arrived by copy or by rename.
            ExpectCopiedAttributes(r.Path);
        } else {
            EXPECT_EQ(r.ErrorCode, EEXIST);
            // FailedPath names the taken destination entry, not the source.
            EXPECT_EQ(r.FailedPath, Dst + "/a.jpg");
        }
        // A move leaves no source behind only when it succeeded.
        EXPECT_EQ(QFileInfo::exists(source), !(c.Move && c.Ok));
        ExpectNoLeftovers(Dst);
    }
}

TEST_F(FileTransferTest, RenamingSkipsEveryTakenNumber)
{
    const QString source = MakeSource("a.jpg", "new");
    // Each occupant holds its own name as content, so the reads below show that none was
    // overwritten.
    for (const char* name : {"a.jpg", "a (2).jpg", "a (3).jpg"})
        Write(Dst + "/" + name, name);
    const TFileOpResult r = TransferFile(source, Dst, false, TCollision::Rename);
    ASSERT_TRUE(r.Ok);
    // Numbers 2 and 3 are taken, so Rename goes on to 4.
    EXPECT_EQ(r.Path, Dst + "/a (4).jpg");
    EXPECT_EQ(Read(Dst + "/a (2).jpg"), "a (2).jpg");
    EXPECT_EQ(Read(Dst + "/a (3).jpg"), "a (3).jpg");
}

// Two copiers racing for the same names (as two viewers would): every copy
// gets a name of its own and no copy overwrites another.
TEST_F(FileTransferTest, RacingCopiesNeverShareAName)
{
    constexpr int PerThread = 25;
    // Both sources are named a.jpg, so the two threads compete for the same a.jpg, a (2).jpg and
    // further names in dst.
    const QString sources[2] = {MakeSource("a.jpg", "first"), Dir.filePath("b/a.jpg")};
    Write(sources[1], "second");
    QStringList paths[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value so each thread keeps its own index, and paths[t] is written by
        // that thread alone.
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                const TFileOpResult r = TransferFile(sources[t], Dst, false, TCollision::Rename);
                if (r.Ok)
                    paths[t] << r.Path;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // All 25 copies of each thread must succeed; a failed copy would shorten its list.
    ASSERT_EQ(paths[0].size(), PerThread);
    ASSERT_EQ(paths[1].size(), PerThread);
    QStringList all = paths[0] + paths[1];
    // 50 names remain after removing duplicates only if no two copies reported the same path.
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 2 * PerThread);
    for (int t = 0; t < 2; ++t) {
        // Each path still holds its own thread's content, so no copy replaced another.
        for (const QString& path : paths[t])
            EXPECT_EQ(Read(path), t == 0 ? "first" : "second") << path.toStdString();
    }
    ExpectNoLeftovers(Dst);
}

TEST_F(FileTransferTest, TheFileItsOwnTargetIsLeftAlone)
{
    const QString source = MakeSource("a.jpg", "new");
    for (const bool move : {false, true}) {
        for (const TCollision mode : {TCollision::Replace, TCollision::Fail}) {
            // The copy with Fail pair is not run; the other three pairs must report Ok and
            // Unchanged and keep the content.
            if (!move && mode == TCollision::Fail)
                continue;
            // Src with a trailing slash still names the source's own folder, so the target is the
            // source file itself.
            const TFileOpResult r = TransferFile(source, Src + "/", move, mode);
            EXPECT_TRUE(r.Ok && r.Unchanged) << move << r.Error.toStdString();
            EXPECT_EQ(Read(source), "new");
        }
    }
    // Copying it into its own folder under a new name is a real copy.
    const TFileOpResult copy = TransferFile(source, Src, false, TCollision::Rename);
    ASSERT_TRUE(copy.Ok);
    EXPECT_FALSE(copy.Unchanged);
    // Rename into the same folder does not count as the same file: a (2).jpg is made, and the
    // folder ends with two files.
    EXPECT_EQ(copy.Path, Src + "/a (2).jpg");
    EXPECT_EQ(QDir(Src).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FileTransferTest, AFolderOfTheSameNameIsNeverReplaced)
{
    const QString source = MakeSource("a.jpg", "new");
    // Writing inside.txt under dst/a.jpg makes the colliding entry a folder.
    Write(Dst + "/a.jpg/inside.txt", "keep");
    for (const bool move : {false, true}) {
        const TFileOpResult r = TransferFile(source, Dst, move, TCollision::Replace);
        EXPECT_FALSE(r.Ok);
        // Replace does not remove a folder: both copy and move fail with EISDIR, and the folder
        // and the source stay as they were.
        EXPECT_EQ(r.ErrorCode, EISDIR);
        EXPECT_EQ(Read(Dst + "/a.jpg/inside.txt"), "keep");
        EXPECT_EQ(Read(source), "new");
    }
    // Rename steps past the folder as it would step past a file.
    const TFileOpResult renamed = TransferFile(source, Dst, true, TCollision::Rename);
    ASSERT_TRUE(renamed.Ok);
    EXPECT_EQ(renamed.Path, Dst + "/a (2).jpg");
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(FileTransferTest, FailuresNameThePathAndTheReason)
{
    const QString source = MakeSource("a.jpg", "new");
    struct Case {
        const char* Title;
        QString From;
        QString To;
        QString FailedPath;
        int Error;
    };
    // Each case runs as a copy and as a move with Rename; FailedPath is the vanished source in the
    // first case and the bad destination in the others.
    const Case cases[] = {
        {"vanished source", Src + "/gone.jpg", Dst, Src + "/gone.jpg", ENOENT},
        {"missing destination", source, Dst + "/none", Dst + "/none", ENOENT},
        {"destination is a file", source, source, source, ENOTDIR},
    };
    for (const Case& c : cases) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(c.Title) + (move ? " (move)" : " (copy)"));
            const TFileOpResult r = TransferFile(c.From, c.To, move, TCollision::Rename);
            EXPECT_FALSE(r.Ok);
            EXPECT_EQ(r.ErrorCode, c.Error);
            EXPECT_EQ(r.FailedPath, c.FailedPath);
            EXPECT_FALSE(r.Error.isEmpty());
            // The real source is intact after every failure.
            EXPECT_EQ(Read(source), "new");
        }
    }
}

TEST_F(FileTransferTest, MoveFileToNeverOverwrites)
{
    const QString source = MakeSource("a.jpg", "new");
    Write(Dst + "/b.jpg", "old");
    // MoveFileTo takes a full target path and fails rather than replace an existing file, so the
    // old content stays.
    TFileOpResult r = MoveFileTo(source, Dst + "/b.jpg");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(Read(Dst + "/b.jpg"), "old");
    r = MoveFileTo(source, Dst + "/c.jpg");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Read(Dst + "/c.jpg"), "new");
    EXPECT_FALSE(QFileInfo::exists(source));
}

// ---- a second file system ---------------------------------------------------

TEST_F(FileTransferTest, MoveAcrossFileSystemsCopiesThenRemoves)
{
    TTestMount disk;
    // Mount returns a reason when it cannot mount a second file system, and the test is then
    // skipped.
    const QString why = disk.Mount(Dir.filePath("disk"), 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString other = Dir.filePath("disk");
    // A rename cannot cross file systems, so the 300 * 1024 bytes and the attributes must arrive
    // by copy before the source is removed.
    const QString source = MakeSource("a.jpg", QByteArray(300 * 1024, 'n'));
    TFileOpResult r = TransferFile(source, other, true, TCollision::Fail);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(Read(other + "/a.jpg"), QByteArray(300 * 1024, 'n'));
    ExpectCopiedAttributes(other + "/a.jpg");
    EXPECT_FALSE(QFileInfo::exists(source));

    // Replacing across file systems, and coming back renamed.
    MakeSource("a.jpg", "second");
    r = TransferFile(Src + "/a.jpg", other, true, TCollision::Replace);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(Read(other + "/a.jpg"), "second");
    Write(Src + "/a.jpg", "here");
    // Back into src, where a.jpg is taken, so Rename picks a (2).jpg and leaves the file holding
    // here.
    r = TransferFile(other + "/a.jpg", Src, true, TCollision::Rename);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Path, Src + "/a (2).jpg");
    EXPECT_EQ(Read(Src + "/a.jpg"), "here");
    ExpectNoLeftovers(other);
    ExpectNoLeftovers(Src);
}

TEST_F(FileTransferTest, AFullDestinationLosesNothing)
{
    TTestMount disk;
    const QString why = disk.Mount(Dir.filePath("disk"), 64);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString other = Dir.filePath("disk");
    Write(other + "/a.jpg", "old");
    // The source does not fit on the small disk: every mode and direction fails with ENOSPC,
    // keeping the whole source and the old file, and no partial temporary file stays.
    const QString source = MakeSource("a.jpg", QByteArray(512 * 1024, 'n'));
    for (const TCollision mode : {TCollision::Replace, TCollision::Rename}) {
        for (const bool move : {false, true}) {
            const TFileOpResult r = TransferFile(source, other, move, mode);
            EXPECT_FALSE(r.Ok);
            EXPECT_EQ(r.ErrorCode, ENOSPC);
            // FailedPath is the destination folder, where space ran out, not a file in it.
            EXPECT_EQ(r.FailedPath, other);
            EXPECT_EQ(Read(source).size(), 512 * 1024);
            EXPECT_EQ(Read(other + "/a.jpg"), "old");
            ExpectNoLeftovers(other);
        }
    }
}

TEST_F(FileTransferTest, AReadOnlyFileSystemLosesNothing)
{
    TTestMount disk;
    const QString why = disk.Mount(Dir.filePath("disk"), 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString ro = Dir.filePath("disk");
    Write(ro + "/b.jpg", "stuck");
    // b.jpg is written before the remount so that the second half has a file to move out.
    ASSERT_TRUE(disk.RemountReadOnly());
    const QString source = MakeSource("a.jpg", "new");

    // Into a read-only folder: nothing is made, the source stays.
    for (const bool move : {false, true}) {
        // With Rename there is always a free name, so only the read-only mount makes the transfer
        // fail.
        const TFileOpResult r = TransferFile(source, ro, move, TCollision::Rename);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.ErrorCode, EROFS);
        EXPECT_EQ(Read(source), "new");
    }
    // Out of a read-only folder: the move fails before any copy is made.
    const TFileOpResult out = TransferFile(ro + "/b.jpg", Dst, true, TCollision::Rename);
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.ErrorCode, EROFS);
    EXPECT_EQ(Read(ro + "/b.jpg"), "stuck");
    EXPECT_TRUE(QDir(Dst).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
