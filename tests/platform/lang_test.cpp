// Texts by name: the built-in text where a language lacks an entry, entries
// whose placeholders differ from the built-in text, broken files, the scan
// of a folder and the switch with its listeners.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "TestFiles.h"
#include "platform/Lang.h"

namespace {

// Built-in texts that Tr falls back on; the non-ASCII values show the text passes through
// untouched.
constexpr TLangText Defaults[] = {
    {"TEST_PLAIN", "日本語の文"},
    {"TEST_FORMAT", "%1 を %2 へ"},
    {"frmTest.btnOk.Caption", "はい"},
};

class LangTest : public ::testing::Test {
protected:
    // Lang state is shared across tests, so each test adds the defaults again. TearDown returns to
    // the built-in language so one test's choice does not leak into the next.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Lang::AddDefaults(Defaults);
    }
    void TearDown() override { Lang::Select(Lang::BuiltInId, {}); }

    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(Dir.path()).filePath(name);
        TestFiles::Write(path, content);
        return path;
    }

    QTemporaryDir Dir;
};

TEST_F(LangTest, LookupFallsBackToTheBuiltInTextWhereTheLanguageHasNone)
{
    // The file covers a BOM, a comment line, names in any case with spaces around the name and
    // value, an unknown name, and a [frmTest] section. A name in that section is looked up as
    // section.name, and the \t escape becomes a tab.
    Write("test.lng", "\xEF\xBB\xBF# a comment\n[Language]\nId=1033\nName=English\n"
                      "[Constants]\n  test_plain =  A plain text  \n"
                      "TEST_FORMAT=%2 from %1\n"
                      "UNKNOWN_NAME=ignored\n"
                      "[frmTest]\nbtnOk.Caption=O&K\\tnow\n");
    // Scan puts the built-in language first, then the files it accepts.
    const QList<TLanguageInfo> languages = Lang::Scan({Dir.path()});
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0].Id, Lang::BuiltInId);
    EXPECT_EQ(languages[1].Name, "English");
    EXPECT_EQ(Tr("TEST_PLAIN"), QString::fromUtf8("日本語の文"));

    ASSERT_TRUE(Lang::Select(1033, languages));
    EXPECT_EQ(Lang::CurrentId(), 1033);
    struct Case {
        const char* Name;
        QString Text;
    };
    // A name with no entry anywhere comes back as the name itself.
    const Case cases[] = {
        {"TEST_PLAIN", "A plain text"},
        {"test_Plain", "A plain text"},  // names without regard to case
        {"TEST_FORMAT", "%2 from %1"},
        {"FRMTEST.BTNOK.CAPTION", "O&K\tnow"},
        {"NO_SUCH_TEXT", "NO_SUCH_TEXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tr(c.Name), c.Text) << c.Name;
    EXPECT_EQ(Tr("TEST_FORMAT").arg("a.jpg", "/pics"), "/pics from a.jpg");

    ASSERT_TRUE(Lang::Select(Lang::BuiltInId, languages));
    EXPECT_EQ(Tr("TEST_PLAIN"), QString::fromUtf8("日本語の文"));
}

TEST_F(LangTest, AnEntryWhosePlaceholdersDifferShowsTheBuiltInText)
{
    // "%1 only" lacks the %2 of the built-in text, so the entry is refused and the built-in text
    // shows.
    Write("a.lng", "[Language]\nId=7\nName=Seven\n[Constants]\nTEST_FORMAT=%1 only\n");
    const auto languages = Lang::Scan({Dir.path()});
    ASSERT_TRUE(Lang::Select(7, languages));
    EXPECT_EQ(Tr("TEST_FORMAT"), QString::fromUtf8("%1 を %2 へ"));
}

TEST_F(LangTest, BrokenFilesAreSkippedAndTheOthersStillLoad)
{
    Write("1-good.lng", "[Language]\nId=1033\nName=English\n");
    Write("2-no-header.lng", "[Constants]\nTEST_PLAIN=x\n");
    Write("3-bad-id.lng", "[Language]\nId=abc\nName=Bad\n");
    Write("4-no-name.lng", "[Language]\nId=9\n");
    Write("5-not-utf8.lng", "[Language]\nId=10\nName=caf\xE9\n");
    Write("6-stray-line.lng", "[Language]\nId=11\nName=Stray\nthis line means nothing\n");
    Write("7-same-id.lng", "[Language]\nId=1033\nName=Another English\n");
    Write(".8-hidden.lng", "[Language]\nId=12\nName=Hidden\n");
    Write("9-other.txt", "[Language]\nId=13\nName=Text\n");
    QDir(Dir.path()).mkpath("sub");
    Write("sub/deep.lng", "[Language]\nId=14\nName=Deep\n");
    // No files at all: a FIFO would block the opening, a device never ends.
    const QString fifo = Dir.filePath("a-fifo.lng");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", Dir.filePath("b-zero.lng")));
    ASSERT_TRUE(QDir(Dir.path()).mkpath("c-folder.lng"));
    // ReadFile returns false for a FIFO, a link to an endless device and a folder, without
    // blocking.
    for (const char* name : {"a-fifo.lng", "b-zero.lng", "c-folder.lng"})
        EXPECT_FALSE(Lang::ReadFile(Dir.filePath(name))) << name;
    // Only the one named "English" is kept: the others lack a header, Id or Name, are not UTF-8,
    // hold a stray line, repeat Id 1033, are hidden, lack the .lng ending, or sit in a subfolder.
    const auto languages = Lang::Scan({Dir.path()});
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[1].Name, "English");
}

TEST_F(LangTest, ASwitchTellsEveryListenerAndAnUnknownIdGivesTheBuiltInLanguage)
{
    const QString path = Write("en.lng", "[Language]\nId=1033\nName=English\n[Constants]\nTEST_PLAIN=Plain\n");
    const auto languages = Lang::Scan({Dir.path()});
    int first = 0, second = 0;
    const int a = Lang::OnChanged([&] { ++first; });
    const int b = Lang::OnChanged([&] {
        ++second;
        Lang::RemoveOnChanged(a);  // a listener that removes another one
    });
    // One Select calls each listener once, even though one of them removes the other during the
    // call.
    ASSERT_TRUE(Lang::Select(1033, languages));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // An unknown Id still succeeds, but selects the built-in language.
    ASSERT_TRUE(Lang::Select(4242, languages));
    EXPECT_EQ(Lang::CurrentId(), Lang::BuiltInId);
    EXPECT_EQ(first, 1) << "removed: not called again";
    EXPECT_EQ(second, 2);
    Lang::RemoveOnChanged(b);

    // A file gone since the scan: the language in use stays.
    ASSERT_TRUE(Lang::Select(1033, languages));
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is removed, Select fails and the language already in use keeps its texts.
    EXPECT_FALSE(Lang::Select(Lang::BuiltInId + 1, {TLanguageInfo{Lang::BuiltInId + 1, "Gone", path}}));
    EXPECT_EQ(Tr("TEST_PLAIN"), "Plain");
}

} // namespace
