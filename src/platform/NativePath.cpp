/*
 * Converts between raw file-name bytes and QStrings without loss. Decode takes Qt's path for valid
 * UTF-8; otherwise it walks the bytes with SequenceLength, keeping each valid sequence and turning
 * every other byte into an escape unit. Encode takes the plain path when no escape unit appears;
 * otherwise it writes escapes back as bytes and re-encodes the rest with AppendUtf8. ForDisplay
 * and KindOf build on the same escapes.
 */
#include "platform/NativePath.h"

#include <QUtf8StringView>
#include <algorithm>
#include <sys/stat.h>

namespace NativePath {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsEscape(char16_t c)
{
    // Only U+DC80 to U+DCFF: bytes below 0x80 always decode as ASCII, so they are never escaped.
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p (end excluded), or 0.
int SequenceLength(const uint8_t* p, const uint8_t* end, char32_t* code)
{
    const uint8_t b = p[0];
    int length;
    char32_t c;
    char32_t least;
    if (b < 0x80) {
        *code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, c = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the input's end is invalid: its lead byte is escaped, and decoding
    // resumes at the next byte.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are invalid.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    *code = c;
    return length;
}

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString Decode(const char* bytes, qsizetype size)
{
    if (QUtf8StringView(bytes, size).isValidUtf8())
        return QString::fromUtf8(bytes, size);
    QString out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = p + size;
    while (p < end) {
        char32_t code;
        if (const int n = SequenceLength(p, end, &code)) {
            out.append(QString::fromUcs4(&code, 1));
            p += n;
        } else {
            // A lone byte 0xE9 becomes U+DCE9, and Encode writes 0xE9 back.
            out.append(QChar(char16_t(EscapeBase + *p)));
            ++p;
        }
    }
    return out;
}

QString Decode(const QByteArray& bytes)
{
    return Decode(bytes.constData(), bytes.size());
}

QByteArray Encode(const QString& path)
{
    // The low half of a pair can lie in the escape range and force the slower loop, which produces
    // the same bytes.
    if (std::none_of(path.cbegin(), path.cend(), [](QChar c) { return IsEscape(c.unicode()); }))
        return path.toUtf8();
    QByteArray out;
    out.reserve(path.size() * 3);
    const char16_t* p = reinterpret_cast<const char16_t*>(path.utf16());
    const char16_t* end = p + path.size();
    while (p < end) {
        const char16_t c = *p++;
        if (IsEscape(c)) {
            out.append(char(c - EscapeBase));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, *p++));
        } else if (QChar::isSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);  // a lone surrogate no decode makes
        } else {
            // A single unit outside the surrogates: U+00E9 becomes C3 A9.
            AppendUtf8(out, c);
        }
    }
    return out;
}

QString ForDisplay(const QString& path)
{
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // The second half of a surrogate pair may fall in the escape range.
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (IsEscape(out[i].unicode()))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

TKind KindOf(const QString& path)
{
    struct stat st;
    // stat follows links. An empty path or any stat failure, missing permission included, counts
    // as Missing.
    if (path.isEmpty() || ::stat(Encode(path).constData(), &st) != 0)
        return TKind::Missing;
    if (S_ISREG(st.st_mode))
        return TKind::File;
    return S_ISDIR(st.st_mode) ? TKind::Folder : TKind::Other;
}

} // namespace NativePath
