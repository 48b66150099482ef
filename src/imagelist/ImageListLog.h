#pragma once

#include <QLoggingCategory>

// Failures of the image list that only leave it shorter or empty (a folder
// that cannot be read on a scan or rescan). Off by default;
// QT_LOGGING_RULES="zorvin.imagelist=true".
Q_DECLARE_LOGGING_CATEGORY(lcImageList)
