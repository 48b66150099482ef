/*
 * Returns the user's XDG base folders: each takes its variable when that is set to an absolute
 * path, else a default under the home folder, and either one goes through QDir::cleanPath.
 */
#include "platform/XdgFolders.h"

#include <QDir>

namespace {

QString BaseFolder(const char* variable, const char* underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(underHome));
}

} // namespace

namespace XdgFolders {

QString ConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

QString DataHome()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

QString CacheHome()
{
    return BaseFolder("XDG_CACHE_HOME", ".cache");
}

} // namespace XdgFolders
