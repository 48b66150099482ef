/*
 * Builds the text of the viewer's desktop entry. ExecArgument quotes and escapes one argument of
 * an Exec line, and Text assembles the fixed header keys, an Exec line that runs the given program
 * with one file, and a MimeType list. An empty array from Text stands for a path that cannot be
 * written in the entry.
 */
#include "shellops/DesktopEntry.h"

#include <QDir>

#include <algorithm>

namespace {

bool IsReserved(QChar c)
{
    // The characters that force quoting: blank, tab, newline, both quotes, backslash, shell
    // operators and wildcards.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

QString EscapeString(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

namespace DesktopEntry {

QString ExecArgument(const QString& argument)
{
    QString arg;
    // A path with a blank is quoted: /opt/my app/v gives "/opt/my app/v"; a path of plain
    // characters stays as it is.
    if (std::any_of(argument.begin(), argument.end(), IsReserved)) {
        arg = QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                arg += QLatin1Char('\\');
            arg += c;
        }
        arg += QLatin1Char('"');
    } else {
        arg = argument;
    }
    // Doubling comes after quoting, so %f inside a path becomes %%f and is not read as a field
    // code.
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));
    // The string escape doubles backslashes again: one backslash in the argument is written as
    // four, two from quoting, each doubled here.
    return EscapeString(arg);
}

QByteArray Text(const QString& executablePath, const QStringList& mimeTypes)
{
    // A name with bytes that are not UTF-8 holds lone surrogates (see
    // NativePath): a desktop entry, UTF-8 text, cannot name that file.
    if (executablePath.isEmpty() || !QDir::isAbsolutePath(executablePath) || !executablePath.isValidUtf16())
        return QByteArray();
    QStringList types;
    // First occurrences are kept in order: image/png, an empty one, image/png, image/jpeg give
    // image/png;image/jpeg;.
    for (const QString& type : mimeTypes) {
        if (!type.isEmpty() && !types.contains(type))
            types << type;
    }
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zorvin Lite\n"
                                  "GenericName=Image Viewer\n"
                                  "GenericName[ja]=画像ビューアー\n"
                                  "Comment=View the pictures of a folder one after another, fast\n"
                                  "Comment[ja]=フォルダーの画像を次々にすばやく表示します\n"
                                  "Icon=zorvin\n"
                                  "Terminal=false\n"
                                  "Categories=Graphics;Viewer;RasterGraphics;2DGraphics;\n");
    // %f asks the launcher for a single file per start.
    text += QStringLiteral("Exec=") + ExecArgument(executablePath) + QStringLiteral(" %f\n");
    if (!types.isEmpty())
        text += QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QStringLiteral(";\n");
    return text.toUtf8();
}

} // namespace DesktopEntry
