#include "platform/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Below(const QString& executableFolder, const char* relative)
{
    const QString prefix = InstallLayout::Prefix(executableFolder);
    return prefix.isEmpty() ? QString() : prefix + QLatin1String(relative);
}

} // namespace

namespace InstallLayout {

QString Prefix(const QString& executableFolder)
{
    if (executableFolder.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(executableFolder);
    if (QFileInfo(folder).fileName() != QLatin1String("bin"))
        return QString();
    QString prefix = QDir::cleanPath(folder + QStringLiteral("/.."));
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // The installed data folder marks the installation: a portable copy in
    // a folder that happens to be called "bin" keeps its settings beside it.
    if (!QFileInfo(prefix + QStringLiteral("share/zorvin")).isDir())
        return QString();
    return prefix;
}

QString PluginFolder(const QString& executableFolder)
{
    return Below(executableFolder, "lib/zorvin/plugins/");
}

QString LangFolder(const QString& executableFolder)
{
    return Below(executableFolder, "share/zorvin/lang/");
}

} // namespace InstallLayout
