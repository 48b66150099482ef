#pragma once

// What the Open dialog is set up with: its filters and the folder it starts
// in. Pure: the folders' existence is asked of the caller.

#include <QString>
#include <QStringList>
#include <functional>

namespace OpenDialogSetup {

// The first filter, in the settings' "Name|*.A;*.B" form: the built-in
// formats, as the dialog has always offered them.
constexpr const char* BuiltInFilter = "Image Files(JPEG,BMP,GIF,ICO,CUR)|*.JPG;*.JPEG;*.BMP;*.GIF;*.ICO;*.CUR";

// The dialog's filters in Qt's form "Name (*.a *.A)": the built-in filter,
// then every extension the viewer opens now (the built-in ones and the
// ".ext" entries of the loaded plug-ins, each once whatever its case, both
// letter cases offered since Linux names are case-sensitive), then every
// file. A plug-in entry that is no plain extension (no leading dot, blanks,
// wildcards, brackets) is left out: it would break the filter's syntax.
QStringList Filters(const QStringList& pluginExtensions, const QString& readableName, const QString& allFilesName);

struct TStartFolderInputs {
    QString CurrentFolder;  // the current picture's folder; empty for none
    bool OpenLastFolder = false;
    QString LastFile;       // the settings' LastFile (may be a folder ending in "/")
    QString StartFolder;    // the settings' StartFolder
};

// The current picture's folder; with none (or when it has gone), the start
// folder the settings choose: LastFile's folder with OpenLastFolder on, else
// StartFolder. Empty when the chosen folder does not exist: the dialog then
// starts where the system places it.
QString StartFolder(const TStartFolderInputs& in, const std::function<bool(const QString& folder)>& exists);

} // namespace OpenDialogSetup
