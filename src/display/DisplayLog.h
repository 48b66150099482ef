#pragma once

#include <QLoggingCategory>

// Failures of the display layer (a reduction without memory, a resampling
// thread that could not start). Off by default; switched on with
// QT_LOGGING_RULES="zorvin.display=true" (see the README).
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)
