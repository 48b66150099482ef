#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "decode/PluginLoad.h"
#include "decode/TZorvinImageType.h"
#include "shellops/DesktopEntry.h"
#include "shellops/uAssociate.h"

namespace {

// The value of key in the [Desktop Entry] group of the entry's text.
QString EntryValue(const QByteArray& text, const QString& key)
{
    for (const QByteArray& line : text.split('\n')) {
        const QString s = QString::fromUtf8(line);
        if (s.startsWith(key + QLatin1Char('=')))
            return s.mid(key.size() + 1);
    }
    return QString();
}

QByteArray InstalledEntry()
{
    QFile file(QStringLiteral(DESKTOP_DIR "zorvin.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What desktop-file-validate says of the text; empty when it finds nothing.
QString ValidatorComplaint(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorvin.desktop"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QStringLiteral("cannot write the entry");
    file.close();
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(60000) || validator.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("desktop-file-validate did not run (desktop-file-utils)");
    const QString said = QString::fromUtf8(validator.readAll()).trimmed();
    if (!said.isEmpty())
        return said;
    return validator.exitCode() == 0 ? QString() : QStringLiteral("exit status %1").arg(validator.exitCode());
}

// The installed entry offers the viewer for every type it reads: the
// built-in formats and those of the plug-ins we build, as the shared MIME
// database names their extensions. A new plug-in format missing from the
// entry fails here.
TEST(DesktopFiles, TheInstalledEntryListsEveryTypeTheViewerReads)
{
    const QByteArray entry = InstalledEntry();
    ASSERT_FALSE(entry.isEmpty()) << "no resources/desktop/zorvin.desktop";
    const QStringList listed = EntryValue(entry, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);

    const TLoadedPlugins plugins = LoadPlugins(QStringLiteral(ZORVIN_SPI_DIR), {}, QString());
    ASSERT_TRUE(plugins.Plugins);
    QStringList extensions = TZorvinImageType::BuiltInExtensions();
    extensions << *plugins.Extensions;
    for (const char* ext : {".png", ".webp", ".tiff", ".heic", ".avif", ".jxl"})
        ASSERT_TRUE(extensions.contains(QLatin1String(ext))) << "plug-in format not loaded: " << ext;

    for (const QString& ext : extensions) {
        const QString type = TFileAssociator::MimeTypeOfExtension(ext);
        ASSERT_FALSE(type.isEmpty()) << "the MIME database does not know " << ext.toStdString();
        EXPECT_TRUE(listed.contains(type)) << ext.toStdString() << " (" << type.toStdString() << ") not in MimeType";
    }
    // The viewer opens one path: %f, never a list.
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Exec")), QStringLiteral("zorvin %f"));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Icon")), QStringLiteral("zorvin"));
}

// Both entries, the installed one and the one the association page writes
// into the user's applications folder (which hides the installed one), pass
// the desktop's own validator and carry our icon and names.
TEST(DesktopFiles, BothEntriesPassTheValidatorWithOurIcon)
{
    const struct {
        const char* what;
        QByteArray text;
    } entries[] = {
        {"installed", InstalledEntry()},
        {"association", DesktopEntry::Text(QStringLiteral("/opt/Zorvin Lite/zorvin"),
                                           {QStringLiteral("image/jpeg"), QStringLiteral("image/png")})},
    };
    for (const auto& e : entries) {
        ASSERT_FALSE(e.text.isEmpty()) << e.what;
        EXPECT_EQ(ValidatorComplaint(e.text), QString()) << e.what << ":\n" << e.text.constData();
        for (const char* key : {"Name", "GenericName", "Comment", "Categories"})
            EXPECT_EQ(EntryValue(e.text, QString::fromLatin1(key)), EntryValue(InstalledEntry(), QString::fromLatin1(key)))
                << e.what << " " << key;
        EXPECT_EQ(EntryValue(e.text, QStringLiteral("Icon")), QStringLiteral("zorvin")) << e.what;
    }
}

} // namespace
