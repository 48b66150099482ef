/*
 * Forwards each shell operation unchanged to the platform layer; move and copy both go through
 * TransferFile and differ only in its third argument.
 */
#include "shellops/ShellFileOps.h"

TFileOpResult ShellDeleteFile(const QString& path, TTrashedFile* item)
{
    return MoveToTrash(path, item);
}

TFileOpResult ShellMoveFile(const QString& source, const QString& destFolder, TCollision mode)
{
    return TransferFile(source, destFolder, true, mode);
}

TFileOpResult ShellCopyFile(const QString& source, const QString& destFolder, TCollision mode)
{
    return TransferFile(source, destFolder, false, mode);
}
