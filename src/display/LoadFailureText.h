#pragma once

// The short message the view shows in place of a picture it cannot show:
// the file's name and the reason, through the localisation.

#include <QSize>
#include <QString>
#include <cstdint>

#include "decode/DecodeStatus.h"

struct TLoadFailure {
    QString Name;  // as the user sees it (NativePath::ForDisplay)
    TDecodeStatus Status = TDecodeStatus::CannotRead;
    QSize ImageSize;       // from the header, when known (TooLarge)
    int64_t FileSize = -1; // bytes, when known; shown for TooLarge without a header size
};

// Registers the built-in (Japanese) texts with the localisation. Safe to call
// more than once.
void RegisterViewTexts();

// The message for a failure in the current language; empty for Ok.
QString LoadFailureText(const TLoadFailure& failure);
