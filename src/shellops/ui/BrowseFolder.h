#pragma once

#include <QString>

class QWidget;

// The folder-selection dialog of every folder choice. A start folder that
// does not exist is emptied first (the dialog then preselects nothing). True
// when the user chose a folder; folder then holds its path, without a
// trailing "/" except for "/". Cancelling leaves folder as it was (emptied
// if it did not exist). root, when given, is where the dialog starts when
// there is no start folder.
bool BrowseFolder(QWidget* parent, const QString& prompt, const QString& root, QString& folder);

// The chosen path in the form the callers keep: no trailing "/" but "/".
QString BrowsedFolderPath(const QString& path);
