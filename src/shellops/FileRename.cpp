/*
 * Judges a proposed new name in a fixed order, turns each refusal into a message in the language
 * in use, and renames only a name that passed every check; NameStemLength supplies the dialog's
 * first selection.
 */
#include "shellops/FileRename.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/Lang.h"
#include "platform/NativePath.h"
#include "shellops/RenameTexts.h"

TNewNameCheck CheckNewName(const QString& folder, const QString& oldName, const QString& newName)
{
    if (newName.isEmpty())
        return TNewNameCheck::Empty;
    if (newName.contains(QLatin1Char('/')) || newName.contains(QChar(0)))
        return TNewNameCheck::Slash;
    if (newName == QLatin1String(".") || newName == QLatin1String(".."))
        return TNewNameCheck::Dots;
    // Tested before the lstat below, since the file's own name exists on disk and would otherwise
    // come back as Exists.
    if (newName == oldName)
        return TNewNameCheck::Unchanged;
    struct stat st {};
    // lstat: a dangling link holds its name too.
    if (::lstat(NativePath::Encode(folder + newName).constData(), &st) == 0)
        return TNewNameCheck::Exists;
    return TNewNameCheck::Ok;
}

QString NewNameRefusal(TNewNameCheck check, const QString& newName)
{
    RegisterRenameTexts();
    switch (check) {
    case TNewNameCheck::Empty: return Tr("MSG_RENAME_EMPTY");
    case TNewNameCheck::Slash: return Tr("MSG_RENAME_SLASH");
    case TNewNameCheck::Dots: return Tr("MSG_RENAME_DOTS").arg(newName);
    case TNewNameCheck::Exists: return Tr("MSG_RENAME_EXISTS").arg(newName);
    case TNewNameCheck::Ok:
    case TNewNameCheck::Unchanged: break;
    }
    return QString();
}

int NameStemLength(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For "photo.jpg" the dot is at 5, giving 5; for ".hidden" the dot is at 0, so all 7; for
    // "a.tar.gz" only the last dot counts, giving 5.
    return int(dot > 0 ? dot : name.size());
}

TFileOpResult RenameInFolder(const QString& folder, const QString& oldName, const QString& newName)
{
    const TNewNameCheck check = CheckNewName(folder, oldName, newName);
    // The same name counts as a success without any rename, with Path naming the file as it is.
    if (check == TNewNameCheck::Unchanged) {
        TFileOpResult same;
        same.Ok = same.Unchanged = true;
        same.Path = folder + oldName;
        return same;
    }
    if (check != TNewNameCheck::Ok) {
        TFileOpResult refused;
        refused.FailedPath = folder + newName;
        refused.Error = NewNameRefusal(check, newName);
        // Only Exists maps to EEXIST; empty, slash and dot names all report EINVAL.
        refused.ErrorCode = check == TNewNameCheck::Exists ? EEXIST : EINVAL;
        return refused;
    }
    TFileOpResult result = RenameFileTo(folder + oldName, folder + newName);
    // Taken between the check and the rename: the same reason as before it.
    if (!result.Ok && result.ErrorCode == EEXIST)
        result.Error = NewNameRefusal(TNewNameCheck::Exists, newName);
    return result;
}
