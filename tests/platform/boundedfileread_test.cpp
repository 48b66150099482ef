/*
 * Checks that BoundedFile::Read returns bytes only for a regular file, or a link to one, whose
 * size is at most the given limit, and otherwise returns no bytes with a refusal reason. A table
 * pairs each kind of directory entry that Make builds with the bytes or the refusal expected. Each
 * case runs in a new temporary folder. A second test sets the file to mode 0 and runs the read
 * through RunUnprivileged, because a process running as root would read the file despite its mode.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

#include "TestFiles.h"
#include "Unprivileged.h"
#include "platform/BoundedFileRead.h"
#include "platform/NativePath.h"

namespace {

using BoundedFile::TRefusal;

// The limit is inclusive: AtLimit writes 64 bytes and is read, while OverLimit writes 65 and is
// refused as TooLarge.
constexpr int64_t Limit = 64;

// Makes the entry "name" in the folder; the kinds a program folder can hold.
enum class TKind { Regular, Empty, AtLimit, OverLimit, LinkToRegular, LinkToZero, LinkToRandom,
                   Fifo, Folder, DanglingLink, Missing };

// expected holds the bytes a successful read returns, or nullopt where the read must refuse;
// refusal is compared only in that second case, so the rows that read fill it with Missing.
struct Case {
    const char* what;
    TKind kind;
    std::optional<QByteArray> expected;
    TRefusal refusal;
};

// Builds the entry at path for one kind. Missing builds nothing, and the link kinds use targets
// named from path, so they stay in the same temporary folder.
void Make(const QString& path, TKind kind)
{
    // mkfifo takes a native byte path, so the Qt path is encoded once before the switch.
    const QByteArray native = NativePath::Encode(path);
    switch (kind) {
    case TKind::Regular: TestFiles::Write(path, "[Language]\nId=1\n"); break;
    case TKind::Empty: TestFiles::Write(path, ""); break;
    case TKind::AtLimit: TestFiles::Write(path, QByteArray(Limit, 'a')); break;
    case TKind::OverLimit: TestFiles::Write(path, QByteArray(Limit + 1, 'a')); break;
    case TKind::LinkToRegular:
        TestFiles::Write(path + QStringLiteral(".target"), "linked");
        ASSERT_TRUE(QFile::link(path + QStringLiteral(".target"), path));
        break;
    // /dev/zero and /dev/urandom are character devices, so following the link succeeds but the
    // target is not a regular file, and the read must refuse with NotRegular.
    case TKind::LinkToZero: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); break;
    case TKind::LinkToRandom: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), path)); break;
    // Opening a FIFO for reading blocks until a writer appears, and this one never gets a writer;
    // the case expects a NotRegular refusal without waiting.
    case TKind::Fifo: ASSERT_EQ(::mkfifo(native.constData(), 0600), 0); break;
    case TKind::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
    // The target path.gone is never created, so the link exists but resolves to nothing, and Read
    // reports it like an absent file.
    case TKind::DanglingLink: ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); break;
    case TKind::Missing: break;
    }
}

const Case Cases[] = {
    {"a regular file is read whole", TKind::Regular, QByteArray("[Language]\nId=1\n"), TRefusal::Missing},
    {"an empty file is read as empty", TKind::Empty, QByteArray(""), TRefusal::Missing},
    {"a file of exactly the limit is read", TKind::AtLimit, QByteArray(Limit, 'a'), TRefusal::Missing},
    {"a file over the limit is refused", TKind::OverLimit, std::nullopt, TRefusal::TooLarge},
    {"a link to a regular file is followed", TKind::LinkToRegular, QByteArray("linked"), TRefusal::Missing},
    {"a link to /dev/zero is refused", TKind::LinkToZero, std::nullopt, TRefusal::NotRegular},
    {"a link to /dev/urandom is refused", TKind::LinkToRandom, std::nullopt, TRefusal::NotRegular},
    {"a FIFO without a writer is refused at once", TKind::Fifo, std::nullopt, TRefusal::NotRegular},
    {"a folder is refused", TKind::Folder, std::nullopt, TRefusal::NotRegular},
    {"a dangling link is missing", TKind::DanglingLink, std::nullopt, TRefusal::Missing},
    {"a missing file is missing", TKind::Missing, std::nullopt, TRefusal::Missing},
};

TEST(BoundedFileRead, OnlyRegularFilesWithinTheLimitAreRead)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the .target and .gone names of one case cannot meet
        // another case's entries.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Zorvin.ini"));
        Make(path, c.kind);
        const BoundedFile::TReadResult result = BoundedFile::Read(path, Limit);
        EXPECT_EQ(result.Bytes, c.expected);
        if (!c.expected) {
            // The enums are compared as int so that a mismatch prints as numbers.
            EXPECT_EQ(int(result.Refusal), int(c.refusal));
        }
    }
}

TEST(BoundedFileRead, FileWithoutReadAccessIsUnreadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString path = dir.filePath(QStringLiteral("Zorvin.ini"));
    TestFiles::Write(path, "x");
    ::chmod(QFile::encodeName(path).constData(), 0);
    const int outcome = RunUnprivileged([&] {
        const BoundedFile::TReadResult result = BoundedFile::Read(path, Limit);
        // The check folds into an int outcome that is 0 only when no bytes came back and the
        // refusal is Unreadable; the test compares that outcome.
        return !result.Bytes && result.Refusal == TRefusal::Unreadable ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0);
}

} // namespace
