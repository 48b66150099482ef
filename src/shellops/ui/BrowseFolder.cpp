/*
 * Shows the folder dialog and brings the chosen path into the form callers keep.
 */
#include "shellops/ui/BrowseFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString BrowsedFolderPath(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    // cleanPath leaves "/" alone, and the size check keeps it; e.g. "/tmp/" becomes "/tmp".
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

bool BrowseFolder(QWidget* parent, const QString& prompt, const QString& root, QString& folder)
{
    // A folder that does not exist is cleared here and stays cleared even when the dialog is
    // cancelled.
    if (!QFileInfo(folder).isDir())
        folder.clear();
    const QString start = folder.isEmpty() ? root : folder;
    const QString chosen = QFileDialog::getExistingDirectory(parent, prompt, start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    folder = BrowsedFolderPath(chosen);
    return true;
}
