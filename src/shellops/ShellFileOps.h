#pragma once

#include <QString>

#include "platform/FileTransfer.h"
#include "platform/TrashCan.h"

// One-file operations on the user's files. Each says whether it succeeded and,
// if not, which path failed and why; none ever loses the file.

// Moves the file to the user's trash (freedesktop Trash: restorable from a
// file manager, with its .trashinfo). Never deletes outright.
TFileOpResult ShellDeleteFile(const QString& path, TTrashedFile* item = nullptr);
// Moves or copies the file into a folder under its own name.
TFileOpResult ShellMoveFile(const QString& source, const QString& destFolder, TCollision mode);
TFileOpResult ShellCopyFile(const QString& source, const QString& destFolder, TCollision mode);
