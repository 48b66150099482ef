#include "shellops/uAssociate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QSet>

#include "platform/BoundedFileRead.h"
#include "platform/DesktopDatabase.h"
#include "platform/TProfileFile.h"
#include "platform/XdgFolders.h"
#include "shellops/DesktopEntry.h"

namespace {

const QString DefaultsSection = QStringLiteral("Default Applications");
const QString BackupSection = QStringLiteral("Backup");
// The viewer's own desktop entry is a few hundred bytes.
constexpr int64_t MaxDesktopEntrySize = int64_t(1) << 20;

QString Normalized(const QString& text)
{
    QString ext = text;
    ext.remove(QLatin1Char('.'));
    return ext.toUpper();
}

// A file as it was before Apply touched it, to put it back.
struct TSavedFile {
    QString Path;
    bool Existed = false;
    QByteArray Bytes;
};

// The file a path names, links followed, so that putting a file back
// replaces what a link points at and not the link.
QString Target(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(Target(path));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void PutBack(const TSavedFile& saved)
{
    if (saved.Existed)
        WriteWhole(saved.Path, saved.Bytes);
    else
        QFile::remove(saved.Path);
}

// A file of nothing but section headers and blank lines: what undoing the
// viewer's defaults leaves of a mimeapps.list that it made itself.
bool Hollow(const TProfileFile& file)
{
    for (const QByteArray& raw : file.Contents().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.isEmpty() && !(line.startsWith('[') && line.endsWith(']')))
            return false;
    }
    return true;
}

// Writes a profile file, creating its folder; throws when refused.
void Flush(TProfileFile& file)
{
    if (!file.Modified())
        return;
    QDir().mkpath(QFileInfo(file.FileName()).absolutePath());
    file.Flush();
}

} // namespace

EAssociateError::EAssociateError(const QString& reason)
    : std::runtime_error(("Association Error: " + reason).toStdString())
{
}

TAssocEntry& TAssocEntries::Add()
{
    FItems.emplace_back();
    return FItems.back();
}

void TAssocEntries::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

TAssocFiles TAssocFiles::ForUser(const QString& programFolder)
{
    return { XdgFolders::ConfigHome() + QStringLiteral("/mimeapps.list"),
        XdgFolders::DataHome() + QStringLiteral("/applications/") + QLatin1String(DesktopEntry::Id),
        programFolder + QLatin1String(BackupName) };
}

TFileAssociator::TFileAssociator(TAssocFiles files, QString executablePath, QStringList readableExts)
    : RefreshDatabase(RefreshDesktopDatabase), Files(std::move(files)),
      ExecutablePath(std::move(executablePath))
{
    for (const QString& ext : readableExts) {
        const QString type = MimeTypeOfExtension(ext);
        if (!type.isEmpty() && !ReadableTypes.contains(type))
            ReadableTypes << type;
    }
}

TFileAssociator::~TFileAssociator() = default;

QString TFileAssociator::MimeTypeOfExtension(const QString& ext)
{
    const QString name = Normalized(ext).toLower();
    if (name.isEmpty())
        return QString();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + name, QMimeDatabase::MatchExtension);
    // application/octet-stream is the database's "unknown": claiming it
    // would make the viewer the default of every unknown file.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

TProfileFile& TFileAssociator::MimeApps()
{
    if (!FMimeApps)
        FMimeApps = std::make_unique<TProfileFile>(Files.MimeAppsList);
    return *FMimeApps;
}

bool TFileAssociator::CanOpen(const QString& mimeType) const
{
    return !mimeType.isEmpty() && ReadableTypes.contains(mimeType);
}

int TFileAssociator::IndexOf(const QString& text) const
{
    const QString ext = Normalized(text);
    for (int i = 0; i < Entries.Count(); ++i) {
        if (Entries.Items(i).Ext == ext)
            return Entries.Items(i).Deleted ? -1 : i;
    }
    return -1;
}

void TFileAssociator::AddExt(const QString& ext)
{
    if (IndexOf(ext) >= 0)
        return;
    const QString name = Normalized(ext);
    if (name.isEmpty())
        return;
    for (int i = 0; i < Entries.Count(); ++i) {
        if (Entries.Items(i).Ext == name) {
            Entries.Items(i).Deleted = false;
            return;
        }
    }
    TAssocEntry& entry = Entries.Add();
    entry.Ext = name;
    entry.MimeType = MimeTypeOfExtension(name);
    entry.Associate = IsOurs(entry);
}

void TFileAssociator::LoadList(const QStringList& list)
{
    for (const QString& ext : list)
        AddExt(ext);
}

void TFileAssociator::Check(const QString& text)
{
    const int i = IndexOf(text);
    if (i >= 0)
        Entries.Items(i).Associate = true;
}

void TFileAssociator::Uncheck(const QString& text)
{
    const int i = IndexOf(text);
    if (i >= 0)
        Entries.Items(i).Associate = false;
}

void TFileAssociator::MarkDeleted(const QString& text)
{
    const int i = IndexOf(text);
    if (i >= 0)
        Entries.Items(i).Deleted = true;
}

void TFileAssociator::ReadCurrent(TAssocEntry& entry)
{
    entry.ProgID = entry.MimeType.isEmpty()
        ? QString()
        : MimeApps().ReadString(DefaultsSection, entry.MimeType, QString());
}

bool TFileAssociator::IsOurs(TAssocEntry& entry)
{
    if (entry.ProgID.isEmpty())
        ReadCurrent(entry);
    // The first desktop entry of the list is the one desktops start.
    return entry.ProgID.section(QLatin1Char(';'), 0, 0).trimmed() == QLatin1String(DesktopEntry::Id);
}

void TFileAssociator::Register(TAssocEntry& entry)
{
    ReadCurrent(entry);
    if (IsOurs(entry))
        return;
    if (entry.ProgID.isEmpty())
        FBackup->DeleteKey(BackupSection, entry.MimeType);  // a stale one would come back later
    else
        FBackup->WriteString(BackupSection, entry.MimeType, entry.ProgID);
    MimeApps().WriteString(DefaultsSection, entry.MimeType, QLatin1String(DesktopEntry::Id) + QLatin1Char(';'));
    MimeApps().DeleteKey(DefaultsSection, entry.MimeType, true);
}

void TFileAssociator::Unregister(TAssocEntry& entry)
{
    if (!IsOurs(entry))
        return;
    if (FBackup->ValueExists(BackupSection, entry.MimeType)) {
        const QString previous = FBackup->ReadString(BackupSection, entry.MimeType, QString());
        FBackup->DeleteKey(BackupSection, entry.MimeType);
        MimeApps().WriteString(DefaultsSection, entry.MimeType, previous);
        MimeApps().DeleteKey(DefaultsSection, entry.MimeType, true);
    } else {
        // Without a line of the user's own the system's default returns.
        MimeApps().DeleteKey(DefaultsSection, entry.MimeType);
    }
}

void TFileAssociator::Apply()
{
    // Decide on the files as they are now, not as the page first read them.
    FMimeApps = std::make_unique<TProfileFile>(Files.MimeAppsList);
    FBackup = std::make_unique<TProfileFile>(Files.Backup);
    try {
        QHash<QString, bool> wanted;
        for (int i = 0; i < Entries.Count(); ++i) {
            const TAssocEntry& e = Entries.Items(i);
            // A type the viewer cannot open is never wanted: an association
            // of it made earlier is undone.
            if (!e.MimeType.isEmpty())
                wanted[e.MimeType] = wanted.value(e.MimeType) || (!e.Deleted && e.Associate && CanOpen(e.MimeType));
        }
        QSet<QString> decided;
        for (int i = Entries.Count() - 1; i >= 0; --i) {
            TAssocEntry& e = Entries.Items(i);
            if (e.MimeType.isEmpty() || decided.contains(e.MimeType))
                continue;
            decided.insert(e.MimeType);
            if (wanted.value(e.MimeType))
                Register(e);
            else
                Unregister(e);
        }
        WriteAll();
    } catch (...) {
        // Read again when next needed: the files are as they were.
        FMimeApps.reset();
        for (int i = 0; i < Entries.Count(); ++i)
            Entries.Items(i).ProgID.clear();
        throw;
    }
    for (int i = Entries.Count() - 1; i >= 0; --i) {
        if (Entries.Items(i).Deleted)
            Entries.Delete(i);
        else
            ReadCurrent(Entries.Items(i));
    }
    if (RefreshDatabase)
        RefreshDatabase(QFileInfo(Files.DesktopEntry).absolutePath());
}

// The desktop entry first (the default names it), then the backup (a
// default is never replaced without it), then mimeapps.list. A failure puts
// back every file written before it.
void TFileAssociator::WriteAll()
{
    // Every type that may be associated is one the viewer opens.
    const QByteArray entry = DesktopEntry::Text(ExecutablePath, ReadableTypes);
    if (entry.isEmpty())
        throw EAssociateError(QStringLiteral("the program's path cannot be written in a desktop entry"));

    std::vector<TSavedFile> written;
    auto save = [&written](const QString& path, bool existed, const QByteArray& bytes) {
        written.push_back({ path, existed, bytes });
    };
    auto undo = [&written] {
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            PutBack(*it);
    };

    const BoundedFile::TReadResult old = BoundedFile::Read(Files.DesktopEntry, MaxDesktopEntrySize);
    const bool entryExisted = old.Refusal != BoundedFile::TRefusal::Missing || old.Bytes;
    if (entryExisted && !old.Bytes)
        throw EAssociateError(QStringLiteral("cannot read ") + Files.DesktopEntry);
    const QByteArray oldEntry = old.Bytes.value_or(QByteArray());
    if (oldEntry != entry || !entryExisted) {
        if (!WriteWhole(Files.DesktopEntry, entry))
            throw EAssociateError(QStringLiteral("cannot write ") + Files.DesktopEntry);
        save(Files.DesktopEntry, entryExisted, oldEntry);
    }
    for (TProfileFile* file : { FBackup.get(), FMimeApps.get() }) {
        if (!file->Modified())
            continue;
        const bool existed = QFileInfo::exists(file->FileName());
        const QByteArray before = TProfileFile(file->FileName()).Contents();
        if (Hollow(*file)) {
            // Holding nothing, the file goes rather than being left (or
            // made) with an empty section.
            if (existed && !QFile::remove(Target(file->FileName()))) {
                undo();
                throw EAssociateError(QStringLiteral("cannot remove ") + file->FileName());
            }
            if (existed)
                save(file->FileName(), existed, before);
            continue;
        }
        try {
            Flush(*file);
        } catch (const EProfileWriteError&) {
            undo();
            throw EAssociateError(QStringLiteral("cannot write ") + file->FileName());
        }
        save(file->FileName(), existed, before);
    }
}
