#pragma once

// The viewer's desktop entry (zorvin.desktop), the file by which desktops
// and file managers start the viewer for a file of the types it reads.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DesktopEntry {

inline constexpr const char* Id = "zorvin.desktop";

// One argument of an Exec line by the Desktop Entry rules: as it stands
// when it holds no reserved character, else in double quotes with ", `, $
// and \ escaped; "%" doubled (a field code otherwise); then the string
// escapes of the file (\\, \n, \t, \r).
QString ExecArgument(const QString& argument);

// The entry's text: the program started with one file (%f), the types given
// (duplicates and empty ones left out). Empty when the path cannot be
// written in a desktop entry (empty, relative, or not valid UTF-8).
QByteArray Text(const QString& executablePath, const QStringList& mimeTypes);

} // namespace DesktopEntry
