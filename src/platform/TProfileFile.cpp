/*
 * Keeps a profile file as a vector of lines, each holding its original bytes, its line end, its
 * decoded text and what it declares, so unchanged lines are written back byte for byte. Parse
 * splits the bytes into lines, and Classify marks each line as a section header, a key or other.
 * Lookups scan that vector in order, and the first match wins. Writes edit, insert or drop lines,
 * mark the edited ones Dirty and set FModified; Contents joins Raw for clean lines with
 * Encode(Text) for dirty ones. Flush writes Contents through a temporary file and a rename, then
 * parses what it wrote, which clears every Dirty flag and FModified.
 */
#include "platform/TProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BoundedFileRead.h"

namespace {

// Only these six ASCII blanks count; other Unicode spaces stay part of a name or value.
bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f';
}

// Cuts blanks, as IsBlank sees them, from both ends; an all-blank text gives an empty string.
QString Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Names and values are written on one line each: a line break would start a
// new line that reads as another key or section.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Takes up to eight significant hex digits as an unsigned 32-bit pattern and stores its bits as
// signed: "FFFFFFFF" gives -1, "80000000" gives INT32_MIN. Leading zeros pass because only the
// value is bounded; a ninth significant digit pushes the value past 0xFFFFFFFF and fails.
bool ParseHex(QStringView digits, int32_t& out)
{
    if (digits.isEmpty())
        return false;
    uint64_t value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return false;
        value = value * 16 + uint64_t(d);
        if (value > 0xFFFFFFFFu)
            return false;
    }
    out = int32_t(uint32_t(value));
    return true;
}

// Accepts one optional leading "-" and then only ASCII digits, with no "+" and no blanks. The
// limit is one larger for negatives, so "-2147483648" parses while "2147483648" fails; a lone "-"
// or an empty text fails.
bool ParseDecimal(QStringView text, int32_t& out)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return false;
    const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
    int64_t value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return false;
        value = value * 10 + (u - '0');
        if (value > limit)
            return false;
    }
    out = int32_t(negative ? -value : value);
    return true;
}

void CloseQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Repeats write() until every byte is out, since one call may take only part of the buffer; EINTR
// retries, and any other error gives false.
bool WriteAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

EProfileWriteError::EProfileWriteError(const QString& path)
    : std::runtime_error(QStringLiteral("%1 に書き込めません").arg(path).toStdString())
    , FPath(path)
{
}

// Turns what() back from the UTF-8 that toStdString produced, so the path keeps its characters.
QString EProfileWriteError::Message() const
{
    return QString::fromUtf8(what());
}

TProfileFile::TProfileFile(const QString& fileName)
    : FFileName(fileName)
{
    // When no bytes come back, only a refusal other than Missing marks the file unreadable, so a
    // missing file starts as an empty profile that Flush may create.
    const BoundedFile::TReadResult read = BoundedFile::Read(fileName, MaxFileSize);
    if (read.Bytes)
        Parse(*read.Bytes);
    else
        FUnreadable = read.Refusal != BoundedFile::TRefusal::Missing;
}

TProfileFile::TProfileFile(const QString& fileName, const QByteArray& contents)
    : FFileName(fileName)
{
    // Oversized contents are not parsed: the profile stays empty and unreadable, so Flush refuses
    // it just like a file too large on disk.
    if (contents.size() > MaxFileSize)
        FUnreadable = true;
    else
        Parse(contents);
}

void TProfileFile::Parse(const QByteArray& bytes)
{
    FLines.clear();
    FEol.clear();
    // The mark is stripped so that body holds only lines; unit is the width of one code unit in
    // bytes, and FEncoding tells Contents and Encode to write the same mark and encoding back.
    QByteArray body = bytes;
    int unit = 1;
    if (bytes.startsWith("\xFF\xFE")) {
        FEncoding = TEncoding::Utf16Le;
        body = bytes.mid(2);
        body.chop(body.size() % 2); // a stray last byte is no character
        unit = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        FEncoding = TEncoding::Utf8Bom;
        body = bytes.mid(3);
    } else {
        FEncoding = TEncoding::Utf8;
    }

    // Reads the code unit at byte offset i, low byte first for UTF-16LE; i is always a multiple of
    // unit, and the chop above keeps i + 1 inside body.
    auto codeAt = [&](qsizetype i) -> char16_t {
        if (unit == 1)
            return uchar(body[i]);
        return char16_t(uchar(body[i]) | (uchar(body[i + 1]) << 8));
    };

    qsizetype start = 0;
    const qsizetype size = body.size();
    while (start < size) {
        qsizetype end = start;
        // Compares whole code units with LF, so a 0x0A byte inside a UTF-16 character is not taken
        // as a line break.
        while (end < size && codeAt(end) != '\n')
            end += unit;
        TLine line;
        qsizetype contentEnd = end;
        if (end < size) {
            // A CR just before the LF moves into Eol: "a=1\r\nb" gives Raw "a=1" with Eol "\r\n",
            // then Raw "b" with an empty Eol, since no LF follows it.
            if (end > start && codeAt(end - unit) == '\r')
                contentEnd -= unit;
            line.Eol = body.mid(contentEnd, end + unit - contentEnd);
            // The first line end found becomes the one that new lines use.
            if (FEol.isEmpty())
                FEol = line.Eol;
        }
        line.Raw = body.mid(start, contentEnd - start);
        if (unit == 2) {
            line.Text.resize(line.Raw.size() / 2);
            for (qsizetype i = 0; i < line.Text.size(); ++i)
                line.Text[i]
                    = QChar(char16_t(uchar(line.Raw[2 * i]) | (uchar(line.Raw[2 * i + 1]) << 8)));
        } else {
            // Bytes that are not UTF-8 decode lossily into Text, but Raw keeps them, and only Raw
            // is written while the line stays clean.
            line.Text = QString::fromUtf8(line.Raw);
        }
        Classify(line);
        FLines.push_back(std::move(line));
        // Steps past the LF; after a last line without one, start passes size and the loop ends.
        // An empty body gives no lines.
        start = end + unit;
    }
    // A file with no line end yet gets LF, encoded, so a UTF-16 file gets a two-byte LF.
    if (FEol.isEmpty())
        FEol = Encode(QStringLiteral("\n"));
    // Flush also calls Parse to reload what it wrote, so Parse leaves the profile unmodified.
    FModified = false;
}

void TProfileFile::Classify(TLine& line) const
{
    // The fields are reset first because WriteString classifies an existing line again after
    // replacing its text.
    line.Kind = TKind::Other;
    line.Name.clear();
    line.Value.clear();
    const QString& t = line.Text;
    qsizetype i = 0;
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    if (i == t.size())
        return;
    // A section name runs from "[" to the last "]" and is not trimmed: " [ a ] x" gives " a ". A
    // "[" with no later "]" falls through and may still be a key.
    if (t[i] == QLatin1Char('[')) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > i) {
            line.Kind = TKind::Section;
            line.Name = t.mid(i + 1, close - i - 1);
            return;
        }
    }
    // A ";" as the first non-blank character makes a comment, even when the line holds "=".
    if (t[i] == QLatin1Char(';'))
        return;
    const qsizetype eq = t.indexOf(QLatin1Char('='), i);
    if (eq < 0)
        return;
    // Name is the trimmed text before the first "=", and Value is everything after it, so "a =
    // b=c" gives name "a" and value "b=c". A key name may be empty.
    line.Kind = TKind::Key;
    line.Name = Trimmed(QStringView(t).mid(i, eq - i));
    line.Value = Trimmed(QStringView(t).mid(eq + 1));
}

QByteArray TProfileFile::Encode(const QString& text) const
{
    if (FEncoding != TEncoding::Utf16Le)
        return text.toUtf8();
    QByteArray out;
    out.resize(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        out[2 * i] = char(u & 0xFF);
        out[2 * i + 1] = char(u >> 8);
    }
    return out;
}

// Returns the index of the first header that matches case-insensitively, or -1; later headers of
// the same name are reached only by EraseSection and DeleteKey.
int TProfileFile::FindSection(const QString& section) const
{
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Kind == TKind::Section && SameName(FLines[i].Name, section))
            return int(i);
    return -1;
}

// Returns the index of the next header after header, or FLines.size() when the section runs to the
// end of the file.
int TProfileFile::SectionEnd(int header) const
{
    size_t i = size_t(header) + 1;
    while (i < FLines.size() && FLines[i].Kind != TKind::Section)
        ++i;
    return int(i);
}

// Searches only the first section of that name and returns the first matching key in it, or -1.
int TProfileFile::FindKey(const QString& section, const QString& key) const
{
    const int header = FindSection(section);
    if (header < 0)
        return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (FLines[size_t(i)].Kind == TKind::Key && SameName(FLines[size_t(i)].Name, key))
            return i;
    return -1;
}

bool TProfileFile::SectionExists(const QString& section) const
{
    return FindSection(section) >= 0;
}

bool TProfileFile::ValueExists(const QString& section, const QString& key) const
{
    return FindKey(section, key) >= 0;
}

QString TProfileFile::ReadString(
    const QString& section, const QString& key, const QString& def) const
{
    const int at = FindKey(section, key);
    if (at < 0)
        return def;
    QString value = FLines[size_t(at)].Value;
    // Quotes come off only when the value both starts and ends with one; the size check keeps a
    // lone quote as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    // A value of 3000 units is cut to 2047, or to 2046 when index 2046 holds a high surrogate, so
    // half of a pair is never returned.
    if (value.size() > MaxValueLength) {
        qsizetype cut = MaxValueLength;
        if (value[cut - 1].isHighSurrogate())
            --cut; // never leave half a character behind
        value.truncate(cut);
    }
    return value;
}

int32_t TProfileFile::ReadInteger(const QString& section, const QString& key, int32_t def) const
{
    // A missing key and a value that does not parse both give def; ReadString removes the quotes
    // first, so a stored "12" in quotes reads as 12.
    if (!ValueExists(section, key))
        return def;
    return ParseInteger(ReadString(section, key, QString()), def);
}

bool TProfileFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

uint8_t TProfileFile::ReadByte(const QString& section, const QString& key, uint8_t def) const
{
    // Keeps the low 8 bits: 300 gives 44, and -1 gives 255.
    return uint8_t(uint32_t(ReadInteger(section, key, def)) & 0xFF);
}

int32_t TProfileFile::ParseInteger(const QString& text, int32_t def)
{
    int32_t value = def;
    bool ok;
    // The "0x" branch needs a third character, so "0x" alone goes to ParseDecimal and fails; "$"
    // alone leaves ParseHex an empty text, which also fails.
    if (text.size() > 2 && text[0] == QLatin1Char('0')
        && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        ok = ParseHex(QStringView(text).mid(2), value);
    else if (text.startsWith(QLatin1Char('$')))
        ok = ParseHex(QStringView(text).mid(1), value);
    else
        ok = ParseDecimal(text, value);
    return ok ? value : def;
}

// New lines are Dirty, so Contents encodes their Text, and they take the file's line end.
TProfileFile::TLine TProfileFile::NewLine(const QString& text) const
{
    TLine line;
    line.Text = text;
    line.Dirty = true;
    line.Eol = FEol;
    Classify(line);
    return line;
}

void TProfileFile::Append(std::vector<TLine>::iterator where, const QString& text)
{
    // Only the last line can lack its line end; it needs one now.
    if (where == FLines.end() && !FLines.empty() && FLines.back().Eol.isEmpty())
        FLines.back().Eol = FEol;
    // NewLine classifies the text, so the next lookup already finds the new key or section.
    FLines.insert(where, NewLine(text));
    FModified = true;
}

void TProfileFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // CR and LF become blanks before any lookup, so the lookup uses the name as it will be stored.
    const QString sec = OneLine(section);
    const QString name = OneLine(key);
    const QString text = OneLine(value);
    const int header = FindSection(sec);
    // A missing section is added at the end of the file, with the key right after its header.
    if (header < 0) {
        Append(FLines.end(), QLatin1Char('[') + sec + QLatin1Char(']'));
        Append(FLines.end(), name + QLatin1Char('=') + text);
        return;
    }
    const int at = FindKey(sec, name);
    if (at >= 0) {
        TLine& line = FLines[size_t(at)];
        // Value is stored trimmed, so the text is trimmed for the comparison; writing the same
        // value leaves the line clean and FModified unchanged.
        if (line.Value == Trimmed(text))
            return;
        // Keeps the key's stored spelling and drops the blanks around "=": "Key = 1" rewritten to
        // 2 becomes "Key=2".
        line.Text = line.Name + QLatin1Char('=') + text;
        line.Dirty = true;
        Classify(line);
        FModified = true;
        return;
    }
    int where = SectionEnd(header);
    // Steps back over trailing blank lines so the key lands after the last non-blank line: for
    // header, "k=1", "", "[B]", SectionEnd gives 3 and the key goes in at 2.
    while (where - 1 > header && Trimmed(FLines[size_t(where - 1)].Text).isEmpty())
        --where;
    Append(FLines.begin() + where, name + QLatin1Char('=') + text);
}

void TProfileFile::WriteInteger(const QString& section, const QString& key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void TProfileFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TProfileFile::EraseSection(const QString& section)
{
    const QString sec = OneLine(section);
    // Searches again after each erase because the indexes shift; every section with this name is
    // removed, not only the first.
    for (int header = FindSection(sec); header >= 0; header = FindSection(sec)) {
        FLines.erase(FLines.begin() + header, FLines.begin() + SectionEnd(header));
        FModified = true;
    }
}

void TProfileFile::DeleteKey(const QString& section, const QString& key, bool keepFirst)
{
    const QString sec = OneLine(section);
    const QString name = OneLine(key);
    // kept is the line that FindKey reaches, the first key of the first matching section; every
    // other match in any section of that name is dropped.
    const int kept = keepFirst ? FindKey(sec, name) : -1;
    bool inSection = false;
    std::vector<TLine> lines;
    lines.reserve(FLines.size());
    // Lines before the first header are never in a section, so keys there are never removed.
    for (size_t i = 0; i < FLines.size(); ++i) {
        TLine& line = FLines[i];
        if (line.Kind == TKind::Section)
            inSection = SameName(line.Name, sec);
        else if (inSection && line.Kind == TKind::Key && SameName(line.Name, name) && int(i) != kept) {
            FModified = true;
            continue;
        }
        lines.push_back(std::move(line));
    }
    // Replaces the vector whole, so no index is held across the removals.
    FLines = std::move(lines);
}

QByteArray TProfileFile::Contents() const
{
    QByteArray out;
    // The mark is written first because Parse stripped it from Raw.
    if (FEncoding == TEncoding::Utf16Le)
        out = "\xFF\xFE";
    else if (FEncoding == TEncoding::Utf8Bom)
        out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        out += line.Dirty ? Encode(line.Text) : line.Raw;
        // A line without a line end gets FEol unless it is the last one, so a last line that had
        // no line end still has none.
        out += line.Eol.isEmpty() && i + 1 < FLines.size() ? FEol : line.Eol;
    }
    return out;
}

void TProfileFile::Flush()
{
    // When nothing changed, Flush neither writes nor throws, even for an unreadable file.
    if (!FModified)
        return;
    // An unreadable file has no lines here, so writing would replace its content with nothing.
    if (FUnreadable)
        throw EProfileWriteError(FFileName);

    // Replace the file a link (or a chain of links) points at, not the link.
    QString target = FFileName;
    const QFileInfo info(FFileName);
    // A dangling link has no canonical path, so its link target is used instead.
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old { };
    // stat follows links, so old describes the file being replaced; a file that does not exist yet
    // gets the umask mode.
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    // rename() would replace a read-only file in a writable folder; the
    // owner made it read-only to keep it.
    if (exists && (!S_ISREG(old.st_mode) || ::access(targetName.constData(), W_OK) != 0))
        throw EProfileWriteError(FFileName);

    const QFileInfo targetInfo(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray data = Contents();

    QByteArray tempName;
    int fd = -1;
    // The temporary file sits in the target's folder, so the rename stays on one file system.
    // O_EXCL refuses an existing name; a clash tries another random name, up to 16 times, and any
    // other error stops at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = folder + "/." + QFile::encodeName(targetInfo.fileName()) + ".tmp"
            + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EProfileWriteError(FFileName);

    // The data reaches the disk before the rename, so a crash leaves either the old file or the
    // whole new one.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (ok && exists) {
        // Keep the file's mode and, where allowed, its owner.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged writer may hand the file back; not an error.
        }
    }
    // close is always called, and its failure also fails the write.
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok || ::rename(tempName.constData(), targetName.constData()) != 0) {
        ::unlink(tempName.constData());
        throw EProfileWriteError(FFileName);
    }
    // Syncing the folder makes the rename itself durable; its failure is not reported, since the
    // file is already replaced.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        CloseQuietly(dir);
    }
    // Reparsing the written bytes makes every line clean, with Raw equal to what is on disk, and
    // clears FModified.
    Parse(data);
}
