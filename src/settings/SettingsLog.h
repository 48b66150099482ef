#pragma once

#include <QLoggingCategory>

// Failures of the settings layer that are passed over (a cache beside the
// settings that could not be written). Off by default;
// QT_LOGGING_RULES="zorvin.settings=true".
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
