#include "decode/DecodeLog.h"

// Critical only by default: the warnings a failed decode writes are off
// until a rule switches the category on.
Q_LOGGING_CATEGORY(lcDecode, "zorvin.decode", QtCriticalMsg)
