#pragma once

// The freedesktop Trash: a trashed file goes to <trash>/files/ under a free
// name, with <trash>/info/<that name>.trashinfo telling where it came from
// and when, so that any file manager can restore it.
//
// Files on the home trash's file system go to $XDG_DATA_HOME/Trash; files
// on another file system go to that file system's $topdir/.Trash/$uid (when
// an administrator made a sticky .Trash) or $topdir/.Trash-$uid, and to the
// home trash by copy only when neither can be used. A file that cannot reach
// a trash is never deleted: the result says why.

#include <QString>

#include "platform/FileTransfer.h"

// Where a trashed file went.
struct TTrashedFile {
    QString OriginalPath;  // absolute
    QString FilesPath;     // <trash>/files/<name>
    QString InfoPath;      // <trash>/info/<name>.trashinfo
};

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
QString HomeTrashFolder();

// Moves path to the trash; on success item tells where it went.
TFileOpResult MoveToTrash(const QString& path, TTrashedFile* item = nullptr);

// Puts a trashed file back where it came from (never over a file that took
// its name meanwhile) and drops its .trashinfo.
TFileOpResult RestoreFromTrash(const TTrashedFile& item);
