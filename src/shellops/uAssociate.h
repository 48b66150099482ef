#pragma once

// File associations: the viewer as the user's default application for the
// MIME types of chosen extensions. Desktops and file managers read the
// default of a type from "[Default Applications]" of the user's
// mimeapps.list; the viewer names itself there by its desktop entry
// (zorvin.desktop). The default it replaces is kept in a backup file of
// ours and put back when the extension is no longer associated.
//
// Extensions map to MIME types through the shared MIME database, so several
// extensions (JPG, JPEG, JPE) can share one type: the type is one decision,
// associated while any live, ticked extension of it wants it. An extension
// without a type (or only application/octet-stream) is never associated, and
// neither is one whose type the viewer cannot open (shell scripts, web
// pages, plain text): only the types of the readable extensions are.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TProfileFile;

// "Association Error: " + the reason.
class EAssociateError : public std::runtime_error {
public:
    explicit EAssociateError(const QString& reason);
};

struct TAssocEntry {
    QString Ext;             // upper case, without dot (JPG)
    bool Associate = false;  // the tick
    bool Deleted = false;    // removed from the list; dropped at the next Apply
    // The user's current default of the type (the value of its line in
    // mimeapps.list, "a.desktop;b.desktop;"); empty until read and when none.
    QString ProgID;
    QString MimeType;        // empty: the extension has no type
};

// The entries in insertion order.
class TAssocEntries {
public:
    int Count() const { return int(FItems.size()); }
    TAssocEntry& Items(int index) { return FItems[size_t(index)]; }
    const TAssocEntry& Items(int index) const { return FItems[size_t(index)]; }
    TAssocEntry& Add();
    void Delete(int index);

private:
    std::vector<TAssocEntry> FItems;
};

// The files the association lives in.
struct TAssocFiles {
    QString MimeAppsList;  // $XDG_CONFIG_HOME/mimeapps.list
    QString DesktopEntry;  // $XDG_DATA_HOME/applications/zorvin.desktop
    QString Backup;        // Associations.ini in the program's folder

    static constexpr const char* BackupName = "Associations.ini";
    // The user's files; programFolder ends with "/".
    static TAssocFiles ForUser(const QString& programFolder);
};

class TFileAssociator {
public:
    using TMimeTypeOf = std::function<QString(const QString& ext)>;
    using TRefresh = std::function<void(const QString& applicationsFolder)>;

    // executablePath: the program the desktop entry starts. readableExts:
    // the extensions the viewer reads (built-in and plug-ins', with or
    // without dot), whose types the desktop entry lists.
    TFileAssociator(TAssocFiles files, QString executablePath, QStringList readableExts);
    ~TFileAssociator();

    TAssocEntries Entries;

    // The desktop's database refresh after a successful Apply; by default
    // update-desktop-database on the entry's folder where it is installed.
    TRefresh RefreshDatabase;

    // The type of an extension by the shared MIME database; empty for none.
    static QString MimeTypeOfExtension(const QString& ext);
    // The default list of extensions (the built-in formats'), as the
    // settings hold it.
    static QString DefaultExtensions() { return QStringLiteral("JPEG;JPG;GIF;BMP;ICO;CUR"); }

    // Whether the viewer opens files of the type: the type of one of the
    // readable extensions.
    bool CanOpen(const QString& mimeType) const;

    // The live entry of the text (dots removed, case ignored), or -1.
    int IndexOf(const QString& text) const;
    void AddExt(const QString& ext);
    void LoadList(const QStringList& list);
    void Check(const QString& text);
    void Uncheck(const QString& text);
    void MarkDeleted(const QString& text);
    bool IsOurs(TAssocEntry& entry);
    void ReadCurrent(TAssocEntry& entry);

    // Writes the desktop entry, associates every type that a live ticked
    // entry wants, undoes the viewer's association of every other type of
    // the entries, and drops the removed entries. All or nothing: when a
    // file cannot be written, every file is put back as it was and
    // EAssociateError is thrown.
    void Apply();

private:
    TProfileFile& MimeApps();
    void Register(TAssocEntry& entry);
    void Unregister(TAssocEntry& entry);
    void WriteAll();

    TAssocFiles Files;
    QString ExecutablePath;
    QStringList ReadableTypes;
    std::unique_ptr<TProfileFile> FMimeApps;
    std::unique_ptr<TProfileFile> FBackup;
};
