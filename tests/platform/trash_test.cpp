/*
 * Tests MoveToTrash and RestoreFromTrash with XDG_DATA_HOME pointed into a temporary folder, so
 * the home trash is data/Trash there. A moved file lands under files/, and an info file holds a
 * [Trash Info] header, the percent-encoded canonical original Path and a DeletionDate.
 * TTrashedFile records all three paths for RestoreFromTrash. Further cases cover name clashes,
 * names that are not UTF-8, bare names, missing files, restoring over another file, and a mounted
 * file system with its own .Trash-uid folder or mounted read-only.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "TestFiles.h"
#include "TestMount.h"
#include "platform/NativePath.h"
#include "platform/TrashCan.h"

namespace {

using TestFiles::Read;
using TestFiles::Write;

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Pics = Dir.filePath("pics");
        ASSERT_TRUE(QDir().mkpath(Pics));
        // Set before any trash call, so that HomeTrashFolder resolves inside the temporary folder
        // and never to the user's own trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.filePath("data")));
        Home = Dir.filePath("data/Trash");
    }

    // The Path and DeletionDate lines of an info file.
    static QStringList InfoLines(const QString& path)
    {
        // Empty pieces are dropped, so a trailing newline does not count as a line.
        return QString::fromUtf8(Read(path)).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir Dir;
    QString Pics;
    QString Home;
};

TEST_F(TrashTest, AFileGoesToTheHomeTrashWithItsInfo)
{
    // A non-ASCII character, a blank and "#" exercise the info's percent encoding, which leaves
    // "/" as it is.
    const QString name = "写真 #1.jpg";
    Write(Pics + "/" + name, "picture");
    TTrashedFile item;
    const TFileOpResult r = MoveToTrash(Pics + "/" + name, &item);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pics + "/" + name));
    EXPECT_EQ(HomeTrashFolder(), Home);
    EXPECT_EQ(item.FilesPath, Home + "/files/" + name);
    EXPECT_EQ(item.InfoPath, Home + "/info/" + name + ".trashinfo");
    EXPECT_EQ(item.OriginalPath, Pics + "/" + name);
    EXPECT_EQ(Read(item.FilesPath), "picture");

    const QStringList lines = InfoLines(item.InfoPath);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    // The expected Path uses the canonical folder, so links in the temporary folder's own path are
    // resolved.
    const QString canonical = QFileInfo(Pics).canonicalFilePath() + "/" + name;
    EXPECT_EQ(lines[1], "Path=" + QString::fromLatin1(QUrl::toPercentEncoding(canonical, "/")));
    EXPECT_TRUE(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(lines[2]).hasMatch())
        << lines[2].toStdString();
}

// A name that is not UTF-8 keeps its bytes, in the trash and in the info.
TEST_F(TrashTest, ANameThatIsNotUtf8KeepsItsBytes)
{
    const QByteArray bytes = QFile::encodeName(Pics) + "/bad\xff.jpg";
    // The file is made with open() on the raw bytes. The info line is read with std::ifstream, so
    // no conversion touches the escaped %FF before the check.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    TTrashedFile item;
    const TFileOpResult r = MoveToTrash(NativePath::Decode(bytes), &item);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_NE(::access(bytes.constData(), F_OK), 0);
    EXPECT_EQ(::access((QFile::encodeName(Home) + "/files/bad\xff.jpg").constData(), F_OK), 0);
    std::ifstream info(NativePath::Encode(item.InfoPath).constData());
    std::string header, path;
    std::getline(info, header);
    std::getline(info, path);
    EXPECT_TRUE(QString::fromStdString(path).endsWith("/bad%FF.jpg")) << path;
    ASSERT_TRUE(RestoreFromTrash(item).Ok);
    EXPECT_EQ(::access(bytes.constData(), F_OK), 0);
    ::unlink(bytes.constData());  // QTemporaryDir cannot name it
}

TEST_F(TrashTest, ASecondFileOfTheSameNameGetsAFreeName)
{
    TTrashedFile first, second;
    Write(Pics + "/a.jpg", "one");
    ASSERT_TRUE(MoveToTrash(Pics + "/a.jpg", &first).Ok);
    Write(Pics + "/a.jpg", "two");
    ASSERT_TRUE(MoveToTrash(Pics + "/a.jpg", &second).Ok);
    // The clash is settled by putting " (2)" before the extension, in both the files entry and its
    // .trashinfo name.
    EXPECT_EQ(second.FilesPath, Home + "/files/a (2).jpg");
    EXPECT_EQ(second.InfoPath, Home + "/info/a (2).jpg.trashinfo");
    EXPECT_EQ(Read(first.FilesPath), "one");
    EXPECT_EQ(Read(second.FilesPath), "two");
}

// A bare name is a file of the working folder, not of the root.
TEST_F(TrashTest, ABareNameIsTheWorkingFoldersFile)
{
    Write(Pics + "/bare.jpg", "picture");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Pics));
    TTrashedFile item;
    const TFileOpResult r = MoveToTrash("bare.jpg", &item);
    // The working folder is put back right after the call, before any assertion can end the test.
    QDir::setCurrent(before);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pics + "/bare.jpg"));
    EXPECT_EQ(Read(item.FilesPath), "picture");
    // The info names the file where it was, for the file manager's restore.
    const QString canonical = QFileInfo(Pics).canonicalFilePath() + "/bare.jpg";
    const QStringList lines = InfoLines(item.InfoPath);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "Path=" + QString::fromLatin1(QUrl::toPercentEncoding(canonical, "/")));
}

TEST_F(TrashTest, AVanishedFileIsAFailure)
{
    // A missing source reports ENOENT together with its path, and no info file is left behind.
    const TFileOpResult r = MoveToTrash(Pics + "/gone.jpg");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorCode, ENOENT);
    EXPECT_EQ(r.FailedPath, Pics + "/gone.jpg");
    EXPECT_FALSE(QFileInfo::exists(Home + "/info/gone.jpg.trashinfo"));
}

TEST_F(TrashTest, RestorePutsTheFileBackButNeverOverAnother)
{
    Write(Pics + "/a.jpg", "one");
    TTrashedFile item;
    ASSERT_TRUE(MoveToTrash(Pics + "/a.jpg", &item).Ok);
    Write(Pics + "/a.jpg", "newcomer");
    // A newcomer at the original place makes restore fail with EEXIST. The newcomer and the
    // trashed item both stay, so the restore succeeds once the place is free.
    TFileOpResult r = RestoreFromTrash(item);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorCode, EEXIST);
    EXPECT_EQ(Read(Pics + "/a.jpg"), "newcomer");
    EXPECT_TRUE(QFileInfo::exists(item.InfoPath));

    ASSERT_TRUE(QFile::remove(Pics + "/a.jpg"));
    r = RestoreFromTrash(item);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(Read(Pics + "/a.jpg"), "one");
    EXPECT_FALSE(QFileInfo::exists(item.FilesPath));
    EXPECT_FALSE(QFileInfo::exists(item.InfoPath));
}

TEST_F(TrashTest, AnotherFileSystemUsesItsOwnTrash)
{
    TTestMount disk;
    const QString top = Dir.filePath("disk");
    const QString why = disk.Mount(top, 1024);
    // A non-empty answer means the small file system could not be mounted, and the test is skipped
    // with that reason.
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    Write(top + "/sub/a.jpg", "far");
    TTrashedFile item;
    const TFileOpResult r = MoveToTrash(top + "/sub/a.jpg", &item);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // The trash lives at the top of the mounted file system, named .Trash- followed by the
    // effective user id.
    const QString trash = top + "/.Trash-" + QString::number(::geteuid());
    EXPECT_EQ(item.FilesPath, trash + "/files/a.jpg");
    EXPECT_EQ(Read(item.FilesPath), "far");
    // Paths in a top folder's trash are relative to that folder.
    EXPECT_EQ(InfoLines(item.InfoPath).value(1), "Path=sub/a.jpg");
    EXPECT_FALSE(QFileInfo::exists(Home + "/info/a.jpg.trashinfo"));

    ASSERT_TRUE(RestoreFromTrash(item).Ok);
    EXPECT_EQ(Read(top + "/sub/a.jpg"), "far");
}

TEST_F(TrashTest, AReadOnlyFileSystemKeepsItsFile)
{
    TTestMount disk;
    const QString top = Dir.filePath("disk");
    const QString why = disk.Mount(top, 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    Write(top + "/a.jpg", "stuck");
    // After the remount the move must fail with EROFS and keep the file in place. Both home-trash
    // folders must then be empty.
    ASSERT_TRUE(disk.RemountReadOnly());
    const TFileOpResult r = MoveToTrash(top + "/a.jpg");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorCode, EROFS);
    EXPECT_EQ(Read(top + "/a.jpg"), "stuck");
    // Its copy in the home trash was not made, or made and taken back.
    EXPECT_TRUE(QDir(Home + "/files").entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(Home + "/info").entryList(QDir::Files).isEmpty());
}

} // namespace
