#pragma once

#include <QString>

// A path's folder and name, split at its last "/". One set of rules for the
// list, the loader, the trash and the file transfers.
namespace PathParts {

// The folder keeps its "/" and is empty for a bare name; the name has none:
// folder + name is the path again.
void Split(const QString& path, QString* folder, QString* name);
// The folder holding path, without a final "/": "/" for a file at the root,
// "." (the working folder) for a bare name.
QString FolderOf(const QString& path);
// The part after the last "/".
QString NameOf(const QString& path);
// folder and name with one "/" between them.
QString Join(const QString& folder, const QString& name);

} // namespace PathParts
