// Renaming a file in its folder and taking the rename back: the names that
// are refused and why, the rename that never takes another file's name, and
// the undo that renames it back unless the old name was taken meanwhile.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "TestFiles.h"
#include "platform/Lang.h"
#include "shellops/FileRename.h"
#include "shellops/TUndoList.h"

namespace {

// Each test starts from a folder holding two files, one sub-folder and a link whose target is
// missing: four entries in all.
class Rename : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Folder = Dir.path() + "/pics/";
        ASSERT_TRUE(QDir().mkpath(Folder));
        TestFiles::Write(Folder + "photo.jpg", "the photo");
        TestFiles::Write(Folder + "other.jpg", "another file");
        ASSERT_TRUE(QDir().mkpath(Folder + "sub"));
        // The link's target does not exist, so a check that follows links would find the name
        // free; the cases below expect it counted as taken.
        ASSERT_EQ(::symlink("nowhere.jpg", QFile::encodeName(Folder + "dangling.jpg").constData()), 0);
    }

    QTemporaryDir Dir;
    QString Folder;
};

struct RenameCase {
    const char* Title;
    QString NewName;
    TNewNameCheck Check;
    QString Reason;  // the refusal's text, empty when none
};

TEST_F(Rename, RefusedNamesKeepTheFileAndSayWhy)
{
    // Only exact names clash: a name differing in case is Ok here, and a NUL is refused with the
    // same reason as a slash.
    const RenameCase cases[] = {
        {"a free name", "夏 の 写真.jpeg", TNewNameCheck::Ok, ""},
        {"the name differing in case", "Photo.jpg", TNewNameCheck::Ok, ""},
        {"its own name", "photo.jpg", TNewNameCheck::Unchanged, ""},
        {"empty", "", TNewNameCheck::Empty, "名前を入力してください。"},
        {"a slash", "a/b.jpg", TNewNameCheck::Slash, "ファイル名に / は使えません。"},
        {"a path into a sub-folder", "sub/photo.jpg", TNewNameCheck::Slash, "ファイル名に / は使えません。"},
        {"a NUL", QString("a") + QChar(0) + "b", TNewNameCheck::Slash, "ファイル名に / は使えません。"},
        {"dot", ".", TNewNameCheck::Dots, ". はファイル名に使えません。"},
        {"dot dot", "..", TNewNameCheck::Dots, ".. はファイル名に使えません。"},
        {"another file's", "other.jpg", TNewNameCheck::Exists,
         "other.jpg という名前のファイルまたはフォルダが既にあります。"},
        {"a folder's", "sub", TNewNameCheck::Exists, "sub という名前のファイルまたはフォルダが既にあります。"},
        {"a dangling link's", "dangling.jpg", TNewNameCheck::Exists,
         "dangling.jpg という名前のファイルまたはフォルダが既にあります。"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(CheckNewName(Folder, "photo.jpg", c.NewName), c.Check);
        const TFileOpResult result = RenameInFolder(Folder, "photo.jpg", c.NewName);
        EXPECT_EQ(result.Error, c.Reason);
        // Unchanged counts as success with no error text, just like Ok.
        EXPECT_EQ(result.Ok, c.Reason.isEmpty());
        if (c.Check == TNewNameCheck::Ok) {
            EXPECT_FALSE(result.Unchanged);
            EXPECT_EQ(result.Path, Folder + c.NewName);
            EXPECT_EQ(TestFiles::Read(Folder + c.NewName), "the photo");
            EXPECT_FALSE(QFile::exists(Folder + "photo.jpg"));
            // Renames back so the next case again starts from photo.jpg.
            ASSERT_TRUE(QFile::rename(Folder + c.NewName, Folder + "photo.jpg"));
        } else {
            EXPECT_EQ(result.Unchanged, c.Check == TNewNameCheck::Unchanged);
            EXPECT_EQ(TestFiles::Read(Folder + "photo.jpg"), "the photo");
        }
        EXPECT_EQ(TestFiles::Read(Folder + "other.jpg"), "another file");
        // QDir::System is needed to list the dangling link. Four entries means no case made or
        // lost a file.
        EXPECT_EQ(QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 4);
    }
}

TEST_F(Rename, TheRefusalsSpeakTheLanguageInUse)
{
    const QList<TLanguageInfo> languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
    int english = 0;
    for (const TLanguageInfo& info : languages)
        english = info.Name == QLatin1String("English") ? info.Id : english;
    ASSERT_NE(english, 0);
    ASSERT_TRUE(Lang::Select(english, languages));
    EXPECT_EQ(RenameInFolder(Folder, "photo.jpg", "other.jpg").Error, "A file or folder named other.jpg already exists.");
    EXPECT_EQ(RenameInFolder(Folder, "photo.jpg", "a/b").Error, "A file name cannot contain \"/\".");
    EXPECT_EQ(RenameInFolder(Folder, "photo.jpg", "").Error, "Please enter a name.");
    // Goes back to the built-in language so the other tests still see the Japanese texts.
    Lang::Select(Lang::BuiltInId, languages);
}

// A name taken between the check and the rename stays with its file: the
// kernel refuses the name (renameat2 without replacing).
TEST_F(Rename, ANameTakenAfterTheCheckIsNotOverwritten)
{
    ASSERT_EQ(CheckNewName(Folder, "photo.jpg", "late.jpg"), TNewNameCheck::Ok);
    TestFiles::Write(Folder + "late.jpg", "made meanwhile");
    const TFileOpResult result = RenameFileTo(Folder + "photo.jpg", Folder + "late.jpg");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.ErrorCode, EEXIST);
    EXPECT_EQ(TestFiles::Read(Folder + "late.jpg"), "made meanwhile");
    EXPECT_EQ(TestFiles::Read(Folder + "photo.jpg"), "the photo");
}

TEST_F(Rename, UndoRenamesBackUnlessTheOldNameWasTaken)
{
    struct UndoCase {
        const char* Title;
        bool TakeOldName;
    };
    // SetUp runs once for the whole loop. The first case renames photo.jpg back, so the second
    // starts from the same files.
    for (const UndoCase c : {UndoCase{"the old name free", false}, UndoCase{"the old name taken", true}}) {
        SCOPED_TRACE(c.Title);
        TUndoList undo;
        ASSERT_TRUE(RenameInFolder(Folder, "photo.jpg", "renamed.jpg").Ok);
        undo.PushRenamed(Folder + "photo.jpg", Folder + "renamed.jpg");
        if (c.TakeOldName)
            TestFiles::Write(Folder + "photo.jpg", "a new photo");
        QString restored;
        const TFileOpResult result = undo.UndoLast(&restored);
        // The entry is used up whether the undo worked or not.
        EXPECT_TRUE(undo.IsEmpty());
        if (c.TakeOldName) {
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.ErrorCode, EEXIST);
            // FailedPath names the old name that was found taken, and both files keep their
            // content.
            EXPECT_EQ(result.FailedPath, Folder + "photo.jpg");
            EXPECT_EQ(TestFiles::Read(Folder + "photo.jpg"), "a new photo");
            EXPECT_EQ(TestFiles::Read(Folder + "renamed.jpg"), "the photo");
        } else {
            EXPECT_TRUE(result.Ok);
            EXPECT_EQ(restored, Folder + "photo.jpg");
            EXPECT_EQ(TestFiles::Read(Folder + "photo.jpg"), "the photo");
            EXPECT_FALSE(QFile::exists(Folder + "renamed.jpg"));
        }
    }
}

// The list takes a rename back itself (so its entry keeps its place): the
// undo hands it the names, newest step first.
TEST_F(Rename, UndoHandsARenameToTheGivenRename)
{
    TUndoList undo;
    undo.PushMoved(Folder + "x.jpg", Dir.path() + "/x.jpg");
    undo.PushRenamed(Folder + "a.jpg", Folder + "b.jpg");
    QStringList asked;
    // Records the names it is asked for and reports success without touching the disk, so a.jpg
    // and b.jpg need not exist.
    const auto rename = [&](const QString& from, const QString& to) {
        asked << from << to;
        TFileOpResult r;
        r.Ok = true;
        return r;
    };
    QString restored;
    EXPECT_TRUE(undo.UndoLast(&restored, rename).Ok);
    EXPECT_EQ(asked, (QStringList{Folder + "b.jpg", Folder + "a.jpg"}));
    EXPECT_EQ(restored, Folder + "a.jpg");
    // Only the newest step, the rename, was taken back; the move is still in the list.
    EXPECT_EQ(undo.Count(), 1);
}

TEST(RenameSelection, TheStemUpToTheExtension)
{
    // The stem ends at the last dot: archive.tar.gz gives 11. A dot only in front is no extension,
    // so .hidden is all stem. Lengths are in QString units, 2 for the two kanji.
    const std::pair<const char*, int> cases[] = {
        {"photo.jpg", 5}, {"archive.tar.gz", 11}, {"noext", 5}, {".hidden", 7}, {".hidden.png", 7}, {"", 0},
        {"写真.jpeg", 2},
    };
    for (const auto& [name, length] : cases)
        EXPECT_EQ(NameStemLength(QString::fromUtf8(name)), length) << name;
}

} // namespace
