/*
 * Keeps the process-wide table of built-in texts and the language file in use, and answers lookups
 * from both. Built-in texts are registered through AddDefault(s). Scan lists the readable language
 * files, and Select reads the chosen one into the shared state and then calls the listeners
 * registered with OnChanged. Text resolves each name against the current file, with the built-in
 * text as fallback. All state lives in one function-local static reached through State(), and
 * nothing here takes a lock.
 */
#include "platform/Lang.h"

#include <QDir>
#include <QRegularExpression>
#include <QUtf8StringView>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/BoundedFileRead.h"

namespace Lang {

namespace {

// A language file holds a few hundred texts; anything far larger is no
// language file.
constexpr int64_t MaxFileSize = int64_t(4) << 20;

struct TState {
    QHash<QString, QString> Defaults;  // lower-case name -> text
    QStringList Names;                 // as registered, in order
    TFile Current;                     // empty entries: the built-in language
    // Ordered by handle, and handles only grow, so listeners run in the order they were added.
    std::map<int, std::function<void()>> Listeners;
    int NextHandle = 1;
};

TState& State()
{
    static TState state;
    return state;
}

// The placeholders %1 ... %99 of a text, sorted.
QList<int> Placeholders(const QString& text)
{
    // One or two digits: "%123" counts as placeholder 12.
    static const QRegularExpression pattern(QStringLiteral("%(\\d{1,2})"));
    QList<int> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(1).toInt();
    // Sorted, so the order in the text is free: "%2 of %1" matches "%1 of %2", but a repeated
    // placeholder must repeat in both.
    std::sort(found.begin(), found.end());
    return found;
}

QString Unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar e = raw[++i];
            out += e == QLatin1Char('n') ? QChar('\n') : e == QLatin1Char('t') ? QChar('\t') : e;
        } else {
            out += raw[i];
        }
    }
    return out;
}

} // namespace

void AddDefault(const QString& name, const QString& text)
{
    TState& s = State();
    const QString key = name.toLower();
    // Keys are lower-cased, so "Foo" after "foo" is dropped; Names keeps the spelling registered
    // first.
    if (s.Defaults.contains(key))
        return;
    s.Defaults.insert(key, text);
    s.Names << name;
}

void AddDefaults(std::span<const TLangText> texts)
{
    for (const TLangText& t : texts)
        AddDefault(QString::fromLatin1(t.Name), QString::fromUtf8(t.Text));
}

QString DefaultText(const QString& name)
{
    return State().Defaults.value(name.toLower());
}

QStringList DefaultNames()
{
    return State().Names;
}

QString Text(const QString& name)
{
    const TState& s = State();
    const QString key = name.toLower();
    const auto def = s.Defaults.constFind(key);
    const auto own = s.Current.Entries.constFind(key);
    // A name with no built-in text still takes the file's text when the file has one.
    if (def == s.Defaults.constEnd())
        return own != s.Current.Entries.constEnd() ? *own : name;
    // A translation whose placeholders differ from the built-in text's is not used.
    if (own == s.Current.Entries.constEnd() || Placeholders(*own) != Placeholders(*def))
        return *def;
    return *own;
}

std::optional<TFile> ReadFile(const QString& path)
{
    const std::optional<QByteArray> read = BoundedFile::Read(path, MaxFileSize).Bytes;
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    // Invalid UTF-8 anywhere makes the whole file broken.
    if (!QUtf8StringView(bytes).isValidUtf8())
        return std::nullopt;
    QString content = QString::fromUtf8(bytes);
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    TFile result;
    result.Info.Path = path;
    QString section;
    bool idSeen = false;
    // A line ending in "\r\n" loses its "\r" to trimmed().
    for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toString();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // No "=", an empty name, or an entry before any section header makes the file broken.
        if (eq <= 0 || section.isEmpty())
            return std::nullopt;
        const QString name = line.left(eq).trimmed().toString();
        const QString value = Unescape(line.mid(eq + 1).trimmed());
        // In [Language] only Id and Name count; other names there are ignored. A later Id line
        // overrides an earlier one.
        if (section.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0) {
            if (name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                result.Info.Id = value.toInt(&idSeen);
            else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                result.Info.Name = value;
            continue;
        }
        // [Constants] names stay bare; others get the section prefix, so actOpen.Caption in
        // [frmMain] is stored as "frmmain.actopen.caption".
        const QString full = section.compare(QLatin1String("Constants"), Qt::CaseInsensitive) == 0
            ? name
            : section + QLatin1Char('.') + name;
        result.Entries.insert(full.toLower(), value);
    }
    // Id must parse and be positive, and Name must be non-empty.
    if (!idSeen || result.Info.Id <= 0 || result.Info.Name.isEmpty())
        return std::nullopt;
    return result;
}

QList<TLanguageInfo> Scan(const QStringList& folders)
{
    // The built-in language comes first, so a file using its id is skipped, like any later file
    // whose id is already listed.
    QList<TLanguageInfo> languages{TLanguageInfo{BuiltInId, QStringLiteral("日本語"), QString()}};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const std::optional<TFile> file = ReadFile(QDir(folder).filePath(name));
            if (!file)
                continue;
            const bool known = std::any_of(languages.cbegin(), languages.cend(),
                                           [&](const TLanguageInfo& l) { return l.Id == file->Info.Id; });
            if (!known)
                languages << file->Info;
        }
    }
    return languages;
}

bool Select(int id, const QList<TLanguageInfo>& languages)
{
    TFile next;
    // Starts as the built-in language with no entries, so Text shows the built-in texts. The id is
    // forced in case the list's first entry is not the built-in one.
    next.Info = languages.value(0, TLanguageInfo{BuiltInId, QStringLiteral("日本語"), QString()});
    next.Info.Id = BuiltInId;
    for (const TLanguageInfo& language : languages) {
        // The built-in id, an entry without a file, or an id absent from the list all leave the
        // loop without a file, keeping the built-in language.
        if (language.Id != id || id == BuiltInId || language.Path.isEmpty())
            continue;
        std::optional<TFile> file = ReadFile(language.Path);
        // On a read failure, Current stays and no listener is called.
        if (!file)
            return false;
        next = std::move(*file);
        break;
    }
    State().Current = std::move(next);
    // By handle: a listener may add or remove listeners (a window that
    // closes another); one removed meanwhile is not called.
    std::vector<int> handles;
    for (const auto& entry : State().Listeners)
        handles.push_back(entry.first);
    for (int handle : handles) {
        const auto it = State().Listeners.find(handle);
        if (it != State().Listeners.end())
            it->second();
    }
    return true;
}

int CurrentId()
{
    const int id = State().Current.Info.Id;
    // Before any Select, Current's default id of 0 reports as the built-in language.
    return id > 0 ? id : BuiltInId;
}

int OnChanged(std::function<void()> listener)
{
    TState& s = State();
    // Handles start at 1 and are never reused.
    const int handle = s.NextHandle++;
    s.Listeners.emplace(handle, std::move(listener));
    return handle;
}

void RemoveOnChanged(int handle)
{
    State().Listeners.erase(handle);
}

} // namespace Lang
