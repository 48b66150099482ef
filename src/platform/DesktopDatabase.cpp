/*
 * Starts update-desktop-database detached only when it is found on the PATH; otherwise nothing
 * happens.
 */
#include "platform/DesktopDatabase.h"

#include <QProcess>
#include <QStandardPaths>

void RefreshDesktopDatabase(const QString& applicationsFolder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!tool.isEmpty())
        QProcess::startDetached(tool, { QStringLiteral("--quiet"), applicationsFolder });
}
