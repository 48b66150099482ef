#pragma once

// Opens a file or folder with the desktop's handler through xdg-open, and
// tells why when that fails. The handler may run as long as the user keeps
// it open: the viewer never waits for it, and leaves it running at exit.

#include <QString>
#include <functional>

class QObject;

namespace DesktopOpen {

enum class TFailure {
    NotFound,  // xdg-open itself cannot be started
    NoHandler, // xdg-open found no program for the target (its exit code 3)
    Failed,    // xdg-open ended with another error
};

struct TResult {
    TFailure Failure = TFailure::Failed;
    int ExitCode = 0;   // Failed: xdg-open's exit code
    QString Message;    // what xdg-open wrote on its error output, trimmed and short
};

// Runs xdg-open on path. onFailure runs on the calling thread when it
// fails, and never once context is gone.
void Open(const QString& path, QObject* context, std::function<void(const TResult&)> onFailure);

} // namespace DesktopOpen
