#include "app/CaptionFormat.h"

#include <sys/stat.h>

#include "platform/NativePath.h"

namespace CaptionFormat {
namespace {

// Replaces every occurrence of token, continuing after each inserted value so
// a value is never searched for the token it replaced.
void ReplaceAll(QString& text, const QString& token, const QString& value)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(token, from, Qt::CaseSensitive);
        if (at < 0)
            return;
        text.replace(at, token.size(), value);
        from = at + value.size();
    }
}

} // namespace

int64_t FileLength(const QString& path)
{
    struct stat st;
    if (::stat(NativePath::Encode(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

QString FolderName(const QString& folder)
{
    QString name = folder;
    if (name.endsWith(QLatin1Char('/')) && name.size() > 1)
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return name.left(260);
}

QString VisibleControls(const QString& text)
{
    QString visible = text;
    for (QChar& c : visible) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code));
        else if (code == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (code >= 0x80 && code < 0xA0)
            c = QChar(QChar::ReplacementCharacter);
        else if (code == 0x2028 || code == 0x2029)
            c = QChar(char16_t(0x2424));
    }
    return visible;
}

QString Build(const QString& format, const TCaptionValues& v)
{
    QString text = format + QStringLiteral(" - ") + QLatin1String(Product);
    // Only tokens present cost anything: the file size is read on demand.
    ReplaceAll(text, QStringLiteral("<path>"), v.Folder);
    ReplaceAll(text, QStringLiteral("<name>"), v.Name);
    ReplaceAll(text, QStringLiteral("<curdir>"), FolderName(v.Folder));
    ReplaceAll(text, QStringLiteral("<zoom>"), QString::number(v.Zoom));
    ReplaceAll(text, QStringLiteral("<idx>"), QString::number(v.Index + 1));
    ReplaceAll(text, QStringLiteral("<count>"), QString::number(v.Count));
    if (text.contains(QStringLiteral("<size>")))
        ReplaceAll(text, QStringLiteral("<size>"), QString::number(FileLength(v.Folder + v.Name) / 1024));
    // A picture of unknown size (a file that could not be shown) shows
    // nothing for its sides rather than a size of nothing.
    auto side = [](int n) { return n < 0 ? QString() : QString::number(n); };
    ReplaceAll(text, QStringLiteral("<height>"), side(v.Height));
    ReplaceAll(text, QStringLiteral("<width>"), side(v.Width));
    // A name whose bytes are not UTF-8 shows replacement characters.
    return VisibleControls(NativePath::ForDisplay(text));
}

} // namespace CaptionFormat
