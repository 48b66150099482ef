/*
 * Splits and joins paths at the last "/", without touching the file system.
 */
#include "platform/PathParts.h"

namespace PathParts {

void Split(const QString& path, QString* folder, QString* name)
{
    // "/a/b.jpg" gives "/a/" and "b.jpg"; with no "/" cut is 0 and the folder is empty.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
    *folder = path.left(cut);
    *name = path.mid(cut);
}

QString FolderOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QStringLiteral(".");
    // A trailing "/" is dropped: "a/b/" gives "a/b".
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

QString NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace PathParts
