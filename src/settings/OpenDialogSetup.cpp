/*
 * Builds the Open dialog's filter strings and picks the folder it starts in. Filters puts every
 * built-in and plug-in extension through a plain-extension check and a case-insensitive
 * de-duplication, expands each into its lower- and upper-case patterns, and places that list
 * between the fixed built-in filter and an all-files filter. StartFolder asks the caller's exists
 * predicate about at most two candidates.
 */
#include "settings/OpenDialogSetup.h"

#include <QRegularExpression>

#include "decode/TZorvinImageType.h"

namespace OpenDialogSetup {
namespace {

// "*.a *.A" for ".a": both cases, once when they are the same.
QStringList Patterns(const QString& extension)
{
    const QString lower = QLatin1Char('*') + extension.toLower();
    const QString upper = QLatin1Char('*') + extension.toUpper();
    // For example, ".jpg" gives "*.jpg *.JPG", while an extension with no letters gives one
    // pattern.
    return lower == upper ? QStringList{lower} : QStringList{lower, upper};
}

QString QtFilter(const QString& name, const QStringList& patterns)
{
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// "Name|*.A;*.B" as Qt's "Name (*.A *.B *.a *.b)".
QString FromSettingsForm(const QString& filter)
{
    const QString name = filter.section(QLatin1Char('|'), 0, 0);
    // Everything after the first "|" is the pattern list; its lower-case forms are appended, so
    // "*.JPG;*.BMP" becomes "*.JPG *.BMP *.jpg *.bmp".
    const QStringList upper = filter.section(QLatin1Char('|'), 1).split(QLatin1Char(';'));
    QStringList patterns = upper;
    for (const QString& pattern : upper)
        patterns << pattern.toLower();
    return QtFilter(name, patterns);
}

bool PlainExtension(const QString& extension)
{
    // A leading dot, then one or more characters that are none of whitespace, *, ?, [, ], (, ), ;,
    // | or /.
    static const QRegularExpression plain(QStringLiteral("^\\.[^\\s*?\\[\\]();|/]+$"));
    return plain.match(extension).hasMatch();
}

} // namespace

QStringList Filters(const QStringList& pluginExtensions, const QString& readableName, const QString& allFilesName)
{
    QStringList seen;  // lower-case
    QStringList patterns;
    for (const QString& extension : TZorvinImageType::BuiltInExtensions() + pluginExtensions) {
        const QString lower = extension.toLower();
        // Both the check and the de-duplication go by the lower-case form, so a plug-in's ".JPG"
        // after the built-in ".jpg" is skipped.
        if (!PlainExtension(extension) || seen.contains(lower))
            continue;
        seen << lower;
        patterns << Patterns(extension);
    }
    return {FromSettingsForm(QString::fromLatin1(BuiltInFilter)), QtFilter(readableName, patterns),
            QtFilter(allFilesName, {QStringLiteral("*")})};
}

QString StartFolder(const TStartFolderInputs& in, const std::function<bool(const QString& folder)>& exists)
{
    if (!in.CurrentFolder.isEmpty() && exists(in.CurrentFolder))
        return in.CurrentFolder;
    // LastFile's folder is everything up to and including its last "/"; with no "/", lastIndexOf
    // gives -1, so the candidate is empty.
    const QString chosen = in.OpenLastFolder ? in.LastFile.left(in.LastFile.lastIndexOf(QLatin1Char('/')) + 1)
                                             : in.StartFolder;
    // An empty candidate is never passed to exists.
    return !chosen.isEmpty() && exists(chosen) ? chosen : QString();
}

} // namespace OpenDialogSetup
