#pragma once

// The user interface's texts, looked up by name at the moment they are
// shown. The built-in texts are Japanese (language 1041); a language file
// (*.lng) gives other texts for the names it knows, and the built-in text
// shows for any it lacks. Names are compared without regard to case.
//
// Language file format (UTF-8 text, one entry a line):
//   # a comment            ; also a comment
//   [Language]             the header: Id (a positive number) and Name
//   Id=1033
//   Name=English
//   [Constants]            names as they stand: ZVF_NextImage=Next image
//   [frmMain]              any other section prefixes its names with
//   actOpen.Caption=&Open  "section.": this is frmMain.actOpen.Caption
// Values run to the end of the line, blanks around them trimmed; \n, \t
// and \\ stand for a line break, a tab and a backslash. A text with
// placeholders (%1, %2, ...) must carry the same ones as the built-in text,
// or the built-in text shows. Names the program does not know are ignored.
// A file without a valid header, or with a line that is neither a comment,
// a section nor name=value, is broken and not offered.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

struct TLangText {
    const char* Name;
    const char* Text;  // UTF-8
};

struct TLanguageInfo {
    int Id = 0;
    QString Name;  // the language's own name
    QString Path;  // empty for the built-in language
};

namespace Lang {

inline constexpr int BuiltInId = 1041;

// Registers built-in texts; a name registered again keeps its first text.
void AddDefaults(std::span<const TLangText> texts);
void AddDefault(const QString& name, const QString& text);
QString DefaultText(const QString& name);
QStringList DefaultNames();

// The text of the language in use; the built-in one where the language has
// none; the name itself for a name nobody registered.
QString Text(const QString& name);

struct TFile {
    TLanguageInfo Info;
    QHash<QString, QString> Entries;  // lower-case names
};
// Reads a language file; nothing when it cannot be read or is broken.
std::optional<TFile> ReadFile(const QString& path);

// The built-in language, then every language file in the folders (not in
// subfolders; hidden files skipped), by file name; a second file of an id
// already listed is skipped.
QList<TLanguageInfo> Scan(const QStringList& folders);

// Switches to the language (the built-in one for BuiltInId or a language
// not in the list) and tells every listener. False when its file can no
// longer be read: the language in use stays.
bool Select(int id, const QList<TLanguageInfo>& languages);
int CurrentId();

// Called after every switch; the number removes the listener again.
int OnChanged(std::function<void()> listener);
void RemoveOnChanged(int handle);

} // namespace Lang

// The text of the language in use for a name.
inline QString Tr(const char* name)
{
    return Lang::Text(QString::fromLatin1(name));
}
