#pragma once

// Starting a registered external program on the current image, without a
// shell: the parameter text is split into arguments first and "%File%" is
// replaced inside each argument afterwards, so no file name (blanks, quotes,
// "$", "`", a leading "-") can become more than one argument or run anything.

#include <QString>
#include <QStringList>

#include "settings/TProgramRec.h"

namespace ProgramLaunch {

inline constexpr const char* FilePlaceholder = "%File%";

// Splits a command-line text as Windows programs split theirs: blanks and
// tabs separate arguments outside double quotes; inside them "" is one
// quote; 2n backslashes before a quote give n backslashes and the quote
// delimits, 2n + 1 give n backslashes and a literal quote; other
// backslashes are literal.
QStringList SplitCommandLine(const QString& text);

// The Exec value of a desktop entry split by the Desktop Entry rules, its
// field codes filled in: %f %F the file's path, %u %U its file URL, %c the
// entry's name, %k the entry's own path, %i "--icon" and the icon, %% a "%";
// the deprecated codes are dropped. Empty when the text is malformed.
QStringList SplitDesktopExec(const QString& exec, const QString& file, const QString& entryPath,
                             const QString& name, const QString& icon);

struct TLaunch {
    QString Program;
    QStringList Arguments;
    QString Error;  // why nothing can be started; empty when Program is set
};

// What to start for the record on the file: the record's program with its
// parameter text (empty: "%File%") split and filled in; a desktop entry
// (*.desktop) through its Exec line, with the file.
TLaunch Prepare(const TProgramRec& record, const QString& file);

// Starts it detached, inheriting the viewer's environment and working
// folder, every argument as the exact bytes of its text (NativePath), so a
// file name that is not UTF-8 reaches the program as it is on disk. False
// with the system's reason when it cannot be started.
bool Start(const TLaunch& launch, QString* error);

} // namespace ProgramLaunch
