#pragma once

// What the loader hands to every decode. One immutable value per decode (see
// TLiveDecodeParams): a decode never sees half of a settings change.

#include <QByteArray>
#include <QSize>
#include <cstdint>

#include "decode/PluginExtensions.h"

class TSPIs;

struct TDecodeParams {
    bool AutoRotate = false;
    // With AutoRotate: all eight EXIF orientations, found wherever the
    // header carries them, for every format that has them (else only the
    // quarter turns of a JPEG's EXIF block right after its start marker).
    bool OrientAll = false;
    uint32_t BackColor = 0;  // 0x00BBGGRR
    QSize ScreenSize{1920, 1080};
    const TPluginExtensions* SusieExtensions = nullptr;  // ".ext" entries; may be null
    const TSPIs* Plugins = nullptr;                      // the plug-in host; may be null
    // Colour management: pictures are converted from the profile their file
    // carries (sRGB when none) into MonitorProfile's colours as part of the
    // decode. Off: pictures keep the values as stored.
    bool ManageColor = false;
    QByteArray MonitorProfile;  // the ICC profile of the monitor; empty: sRGB
    // The page of a document of pages (a multi-page TIFF) to decode, from 0;
    // every other picture ignores it.
    int Page = 0;
    // A large JPEG at its full size, not at the reduced scale that still
    // covers the screen (the view asked for its actual pixels).
    bool FullSize = false;
};
