#pragma once

#include <QLoggingCategory>

// Failures of the associations and external programs that only show in a
// box. Off by default; switched on with QT_LOGGING_RULES="zorvin.shellops=true".
Q_DECLARE_LOGGING_CATEGORY(lcShell)
