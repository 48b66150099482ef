#include "settings/SettingsLog.h"

// Critical only by default: warnings are off until a rule switches them on.
Q_LOGGING_CATEGORY(lcSettings, "zorvin.settings", QtCriticalMsg)
