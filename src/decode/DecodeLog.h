#pragma once

#include <QLoggingCategory>

// Failures of the decode layer (a file that does not decode and why, an
// exception a reader swallowed, a plug-in refused). Off by default; switched
// on with QT_LOGGING_RULES="zorvin.decode=true" (see the README).
Q_DECLARE_LOGGING_CATEGORY(lcDecode)
