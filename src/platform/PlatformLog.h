#pragma once

#include <QLoggingCategory>

// Failures of the desktop facilities that are swallowed (a hand-off that
// could not be opened). Off by default; QT_LOGGING_RULES="zorvin.platform=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
