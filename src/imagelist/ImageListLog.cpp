#include "imagelist/ImageListLog.h"

// Critical only by default: warnings are off until a rule switches them on.
Q_LOGGING_CATEGORY(lcImageList, "zorvin.imagelist", QtCriticalMsg)
