/*
 * Decides where the program keeps its own files and finds its executable. Choose holds the rule,
 * Path feeds it this process's values, and FilePath appends a name.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/InstallLayout.h"
#include "platform/NativePath.h"

#include <unistd.h>

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool WritableFolder(const QString& folder)
{
    // Needs write and search permission, so that files can be created inside.
    return !folder.isEmpty() && QDir(folder).exists()
        && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

namespace ProgramFolder {

QString Choose(const QString& executableFolder, const QString& xdgConfigHome, const QString& home)
{
    // A writable installation bin/ still falls through to the configuration folder.
    if (WritableFolder(executableFolder) && InstallLayout::Prefix(executableFolder).isEmpty())
        return WithSlash(QDir::cleanPath(executableFolder));
    const QString base = QDir::isAbsolutePath(xdgConfigHome)
        ? xdgConfigHome
        : WithSlash(home.isEmpty() ? QDir::homePath() : home) + QStringLiteral(".config");
    const QString folder = WithSlash(QDir::cleanPath(base)) + QStringLiteral("zorvin/");
    // The result is ignored: the path is returned even when creation fails.
    QDir().mkpath(folder);
    return folder;
}

QString Path()
{
    return Choose(QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
        qEnvironmentVariable("HOME"));
}

QString FilePath(const QString& name)
{
    return Path() + name;
}

QString ExecutablePath()
{
    char buffer[4096];
    const ssize_t size = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink does not terminate the buffer, and a length that fills it may be cut short, so both
    // cases give an empty result.
    if (size <= 0 || size_t(size) >= sizeof buffer)
        return QString();
    return NativePath::Decode(buffer, qsizetype(size));
}

} // namespace ProgramFolder
