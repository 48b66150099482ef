#include "platform/PlatformLog.h"

// Critical only by default: warnings are off until a rule switches them on.
Q_LOGGING_CATEGORY(lcPlatform, "zorvin.platform", QtCriticalMsg)
