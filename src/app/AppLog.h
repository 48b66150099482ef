#pragma once

#include <QLoggingCategory>

// Failures the main window swallows or only shows in a box (its bars, its
// commands). Off by default; switched on with QT_LOGGING_RULES="zorvin.app=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
