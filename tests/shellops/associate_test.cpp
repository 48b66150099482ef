// File associations on a user's real files: the default of a type in
// mimeapps.list, the backup of the default it replaced, the desktop entry,
// every other line kept, several extensions of one type, extensions without
// a type, and a configuration folder that refuses the write.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../platform/Unprivileged.h"
#include "AssocSandbox.h"
#include "platform/TProfileFile.h"
#include "shellops/DesktopEntry.h"

namespace {

QString BackupOf(const TAssocSandbox& box, const QString& type)
{
    return TProfileFile(box.Files.Backup).ReadString(QStringLiteral("Backup"), type, QStringLiteral("(none)"));
}

// Ticks (or unticks) the extensions the way the page does after a fresh
// read of the files, and applies.
void ApplyTicks(const TAssocSandbox& box, const QStringList& list, const QStringList& ticked)
{
    auto a = box.Associator();
    a->LoadList(list);
    for (const QString& ext : list) {
        if (ticked.contains(ext))
            a->Check(ext);
        else
            a->Uncheck(ext);
    }
    a->Apply();
}

} // namespace

TEST(Associate, ExtensionsMapToTheirSharedMimeType)
{
    const struct {
        const char* Ext;
        const char* Type;
    } cases[] = {
        { "JPG", "image/jpeg" }, { ".jpeg", "image/jpeg" }, { "JPE", "image/jpeg" }, { "png", "image/png" },
        { "GIF", "image/gif" }, { "ZZQXY", "" }, { "", "" },
        { "BIN", "" },  // application/octet-stream: never claimed
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFileAssociator::MimeTypeOfExtension(QString::fromUtf8(c.Ext)), QString::fromUtf8(c.Type)) << c.Ext;
}

// Ticking sets the viewer as the default in place and keeps the default it
// replaced; unticking puts it back, or removes the viewer's line when there
// was none, and the system's default returns.
TEST(Associate, TickingAndUntickingRoundTripsTheUsersList)
{
    const struct {
        const char* Name;
        QByteArray Before;
        QByteArray Ticked;
        QByteArray Unticked;
        const char* Backup;
        const char* DefaultAfter;  // by xdg-mime; empty: anything but the viewer
    } cases[] = {
        { "another default", TAssocSandbox::MimeApps,
          QByteArray(TAssocSandbox::MimeApps).replace("text/plain=editor.desktop;\nimage/jpeg=other.desktop;",
              "text/plain=editor.desktop;\nimage/jpeg=zorvin.desktop;"),
          TAssocSandbox::MimeApps, "other.desktop;", "other.desktop" },
        // The list the viewer made goes again rather than stay an empty section.
        { "no list", QByteArray(), "[Default Applications]\nimage/jpeg=zorvin.desktop;\n",
          QByteArray(), "(none)", "" },
        { "no default of the type", "[Default Applications]\ntext/plain=editor.desktop;\n\n[Other]\nx=1",
          "[Default Applications]\ntext/plain=editor.desktop;\nimage/jpeg=zorvin.desktop;\n\n[Other]\nx=1",
          "[Default Applications]\ntext/plain=editor.desktop;\n\n[Other]\nx=1", "(none)", "" },
        { "the type twice", "[Default Applications]\nimage/jpeg=other.desktop;\nimage/jpeg=b.desktop\n",
          "[Default Applications]\nimage/jpeg=zorvin.desktop;\n",
          "[Default Applications]\nimage/jpeg=other.desktop;\n", "other.desktop;", "other.desktop" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAssocSandbox box(false);
        if (!c.Before.isNull())
            TestFiles::Write(box.Files.MimeAppsList, c.Before);
        // A backup left from an association undone by hand must not come
        // back when there is no default to keep.
        if (QByteArray(c.Backup) == "(none)")
            TestFiles::Write(box.Files.Backup, "[Backup]\nimage/jpeg=stale.desktop;\n");

        ApplyTicks(box, { "JPG" }, { "JPG" });
        EXPECT_EQ(box.Read(box.Files.MimeAppsList), c.Ticked);
        EXPECT_EQ(BackupOf(box, "image/jpeg"), QString::fromUtf8(c.Backup));
        EXPECT_EQ(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("zorvin.desktop"));
        // Applying again keeps the backup: the viewer never backs itself up.
        ApplyTicks(box, { "JPG" }, { "JPG" });
        EXPECT_EQ(BackupOf(box, "image/jpeg"), QString::fromUtf8(c.Backup));

        auto again = box.Associator();
        again->LoadList({ "JPG" });
        EXPECT_TRUE(again->Entries.Items(0).Associate);  // the page shows it ticked

        ApplyTicks(box, { "JPG" }, {});
        EXPECT_EQ(box.Read(box.Files.MimeAppsList), c.Unticked);
        EXPECT_EQ(BackupOf(box, "image/jpeg"), QStringLiteral("(none)"));
        const QString after = TAssocSandbox::QueryDefault("image/jpeg");
        if (*c.DefaultAfter)
            EXPECT_EQ(after, QString::fromUtf8(c.DefaultAfter));
        else
            EXPECT_NE(after, QStringLiteral("zorvin.desktop"));
    }
}

// A default of the user's that is not the viewer's is left alone when the
// extension is unticked.
TEST(Associate, UntickingNeverTouchesAnotherApplicationsDefault)
{
    TAssocSandbox box;
    ApplyTicks(box, { "JPG", "PNG" }, {});
    EXPECT_EQ(box.Read(box.Files.MimeAppsList), TAssocSandbox::MimeApps);
    EXPECT_FALSE(QFile::exists(box.Files.Backup));
}

// JPG, JPEG and JPE are one type: it stays the viewer's while any live
// ticked extension of it wants it.
TEST(Associate, ExtensionsOfOneTypeAreOneDecision)
{
    TAssocSandbox box;
    ApplyTicks(box, { "JPG", "JPEG", "JPE" }, { "JPEG" });
    EXPECT_EQ(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("zorvin.desktop"));

    auto a = box.Associator();
    a->LoadList({ "JPG", "JPEG", "JPE" });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(a->Entries.Items(i).Associate) << i;
    a->Uncheck("JPEG");
    a->MarkDeleted("JPE");  // removed, while JPG still wants the type
    a->Apply();
    EXPECT_EQ(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("zorvin.desktop"));
    ASSERT_EQ(a->Entries.Count(), 2);
    EXPECT_EQ(a->IndexOf(".jpe"), -1);

    a->Uncheck("JPG");
    a->Apply();
    EXPECT_EQ(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("other.desktop"));
    EXPECT_EQ(box.Read(box.Files.MimeAppsList), TAssocSandbox::MimeApps);
}

// Removing an associated extension from the list undoes its association.
TEST(Associate, RemovingAnAssociatedExtensionUndoesIt)
{
    TAssocSandbox box;
    ApplyTicks(box, { "JPG", "PNG" }, { "JPG", "PNG" });
    EXPECT_EQ(TAssocSandbox::QueryDefault("image/png"), QStringLiteral("zorvin.desktop"));
    auto a = box.Associator();
    a->LoadList({ "JPG", "PNG" });
    a->MarkDeleted("png");
    a->Apply();
    // No default of the user's remains (xdg-mime would now pick any entry
    // that reads PNG, the viewer's included).
    EXPECT_FALSE(TProfileFile(box.Files.MimeAppsList).ValueExists("Default Applications", "image/png"));
    EXPECT_EQ(a->Entries.Count(), 1);
    EXPECT_EQ(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("zorvin.desktop"));
}

TEST(Associate, AnExtensionWithoutATypeIsNeverAssociated)
{
    TAssocSandbox box;
    auto a = box.Associator();
    a->LoadList({ "ZZQXY", "BIN" });
    a->Check("ZZQXY");
    a->Check("BIN");
    a->Apply();
    EXPECT_EQ(box.Read(box.Files.MimeAppsList), TAssocSandbox::MimeApps);
    EXPECT_FALSE(box.Read(box.Files.DesktopEntry).contains("octet-stream"));
}

TEST(Associate, ListOperationsFollowTheExtensionWithoutDotsOrCase)
{
    TAssocSandbox box;
    auto a = box.Associator();
    a->LoadList({ "jpg", "GIF", "JPG" });
    ASSERT_EQ(a->Entries.Count(), 2);
    EXPECT_EQ(a->Entries.Items(0).Ext, QStringLiteral("JPG"));
    EXPECT_EQ(a->IndexOf("..gif"), 1);
    a->Check("gif");
    a->MarkDeleted(".GIF");
    EXPECT_EQ(a->IndexOf("GIF"), -1);
    a->Uncheck("GIF");  // a removed entry takes no tick
    a->AddExt("GIF");   // revived with its tick
    EXPECT_EQ(a->Entries.Count(), 2);
    EXPECT_TRUE(a->Entries.Items(1).Associate);
    EXPECT_FALSE(a->Entries.Items(1).Deleted);
}

// The entry starts the program with one file and lists the types the viewer
// reads; it is written at every apply. A ticked type the viewer does not
// read (TIFF here, with no TIFF plug-in) is neither listed nor associated.
TEST(Associate, TheDesktopEntryNamesTheProgramAndItsTypes)
{
    TAssocSandbox box;
    ApplyTicks(box, { "JPG", "TIFF", "SH" }, { "TIFF", "SH" });
    const QByteArray entry = box.Read(box.Files.DesktopEntry);
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nExec=" + QFile::encodeName(box.Executable()) + " %f\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nMimeType=image/jpeg;image/png;\n")) << entry.constData();
    EXPECT_EQ(box.Read(box.Files.MimeAppsList), TAssocSandbox::MimeApps);

    QFile::remove(box.Files.DesktopEntry);
    ApplyTicks(box, { "JPG" }, {});
    EXPECT_TRUE(QFile::exists(box.Files.DesktopEntry));
}

TEST(Associate, ExecArgumentsAreQuotedByTheDesktopEntryRules)
{
    const struct {
        const char* Path;
        const char* Written;  // as it stands in the file
    } cases[] = {
        { "/usr/bin/zorvin", "/usr/bin/zorvin" },
        { "/opt/My Apps/zorvin", "\"/opt/My Apps/zorvin\"" },
        { "/opt/a\"b$c`d\\e/zorvin", "\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/zorvin\"" },
        { "/opt/100%/zorvin", "/opt/100%%/zorvin" },
        { "/opt/x;y/zorvin", "\"/opt/x;y/zorvin\"" },
        { "/opt/tab\there/zorvin", "\"/opt/tab\\there/zorvin\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntry::ExecArgument(QString::fromUtf8(c.Path)), QString::fromUtf8(c.Written)) << c.Path;
    // A name that is not UTF-8 (a lone surrogate of NativePath) or not
    // absolute cannot be written.
    EXPECT_TRUE(DesktopEntry::Text(QStringLiteral("/opt/") + QChar(0xDCFF) + QStringLiteral("/zorvin"), { "image/jpeg" }).isEmpty());
    EXPECT_TRUE(DesktopEntry::Text(QStringLiteral("zorvin"), { "image/jpeg" }).isEmpty());
}

// A configuration folder that refuses the write: the error, and every file
// as it was, the desktop entry and backup written before it included.
TEST(Associate, AFolderThatRefusesTheWriteLeavesEveryFileAsItWas)
{
    TAssocSandbox box;
    const QString root = box.Dir.path();
    for (const QString& folder : { root, root + "/data", root + "/data/applications", root + "/program" })
        ::chmod(QFile::encodeName(folder).constData(), 0777);
    ::chmod(QFile::encodeName(root + "/config").constData(), 0555);
    ::chmod(QFile::encodeName(box.Files.MimeAppsList).constData(), 0444);
    const int result = RunUnprivileged([&box] {
        auto a = box.Associator();
        a->LoadList({ "JPG" });
        a->Check("JPG");
        try {
            a->Apply();
        } catch (const EAssociateError& e) {
            return std::string(e.what()).rfind("Association Error: ", 0) == 0 ? 0 : 2;
        }
        return 1;
    });
    ::chmod(QFile::encodeName(root + "/config").constData(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.Read(box.Files.MimeAppsList), TAssocSandbox::MimeApps);
    EXPECT_FALSE(QFile::exists(box.Files.DesktopEntry));
    EXPECT_FALSE(QFile::exists(box.Files.Backup));
}
