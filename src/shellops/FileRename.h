#pragma once

// The rules of "ファイル名の変更": which new names are refused and why, the
// part of a name the dialog selects, and the rename itself, which never
// takes a name from another file.

#include <QString>

#include "platform/FileTransfer.h"

enum class TNewNameCheck {
    Ok,         // the file may take the name
    Unchanged,  // the name it has: nothing to do
    Empty,
    Slash,      // holds "/" (or a NUL), which no file name can hold
    Dots,       // "." or "..", the folder's own entries
    Exists,     // another file or folder holds it
};

// How newName fares as the new name of oldName in folder (with its final
// "/"). A name that differs only in case is another name here.
TNewNameCheck CheckNewName(const QString& folder, const QString& oldName, const QString& newName);

// Why the name is refused, in the language in use; empty for Ok and
// Unchanged.
QString NewNameRefusal(TNewNameCheck check, const QString& newName);

// The characters the dialog selects at first: the name up to its
// extension's dot; the whole name when it has no extension or is a dot
// file (".hidden").
int NameStemLength(const QString& name);

// Renames folder + oldName to folder + newName after the checks; a refusal
// comes back as a failure whose Error is its reason. The kernel takes the
// name exclusively, so a file that took it after the check is kept.
TFileOpResult RenameInFolder(const QString& folder, const QString& oldName, const QString& newName);
