#include "settings/DelimitedText.h"

#include "settings/uUtils.h"

namespace {

// The writer encloses a name holding a blank in single spaces and doubles
// the spaces inside it. An item that starts with an odd run of spaces is
// such a quoted name; an even run (two blanks after "a;") is only spacing.
// Returns whether a quoted name starts at p, moving p past the opening
// quote; the spaces of the run beyond it belong to the name.
bool OpensQuote(QStringView s, qsizetype& p, qsizetype& leading)
{
    qsizetype k = 0;
    while (p + k < s.size() && s[p + k] == QLatin1Char(' '))
        ++k;
    if (k % 2 == 0)
        return false;
    p += k;
    leading = (k - 1) / 2;
    return true;
}

// Reads a quoted name up to its closing space: a doubled space is one
// space, a single one (or the odd last one of a run) closes the name.
QString ReadQuoted(QStringView s, qsizetype& p, qsizetype leading)
{
    QString name(leading, QLatin1Char(' '));
    while (p < s.size()) {
        if (s[p] != QLatin1Char(' ')) {
            name += s[p++];
            continue;
        }
        qsizetype m = 0;
        while (p + m < s.size() && s[p + m] == QLatin1Char(' '))
            ++m;
        p += m;
        name += QString(m / 2, QLatin1Char(' '));
        if (m % 2)
            break;
    }
    return name;
}

} // namespace

QStringList ReadDelimitedText(const QString& text, QChar delimiter)
{
    QStringList names;
    const qsizetype nul = text.indexOf(QChar(0));
    const QStringView s = nul < 0 ? QStringView(text) : QStringView(text).left(nul);
    qsizetype p = 0;
    const qsizetype n = s.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlankOrControl(s[p]))
            ++p;
    };
    qsizetype leading = 0;
    bool quoted = OpensQuote(s, p, leading);
    if (!quoted)
        skipBlanks();
    while (p < n || quoted) {
        if (quoted) {
            names.append(ReadQuoted(s, p, leading));
        } else {
            const qsizetype start = p;
            while (p < n && !IsBlankOrControl(s[p]) && s[p] != delimiter)
                ++p;
            names.append(s.mid(start, p - start).toString());
        }
        quoted = false;
        skipBlanks();
        if (p < n && s[p] == delimiter) {
            if (p + 1 == n)
                names.append(QString());
            ++p;
            quoted = OpensQuote(s, p, leading);
            if (!quoted)
                skipBlanks();
        }
    }
    return names;
}

QString WriteDelimitedText(const QStringList& names, QChar delimiter)
{
    const QChar quote = QLatin1Char(' ');
    if (names.size() == 1 && names.front().isEmpty())
        return QString(2, quote);
    QStringList parts;
    for (const QString& name : names) {
        bool quoted = false;
        for (QChar c : name) {
            if (c.unicode() == 0)
                break;
            if (IsBlankOrControl(c) || c == delimiter) {
                quoted = true;
                break;
            }
        }
        if (quoted) {
            QString inner = name;
            inner.replace(quote, QString(2, quote));
            parts.append(quote + inner + quote);
        } else {
            parts.append(name);
        }
    }
    return parts.join(delimiter);
}
