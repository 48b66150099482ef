#pragma once

// The decode parameters, built in this one place from the settings, and the
// value in force that the options dialog replaces.

#include <QSize>
#include <QStringList>
#include <atomic>
#include <memory>

#include "decode/DecodeParams.h"

class TOption;

// What the settings give the decodes (the background transparent pixels are
// put on, auto-rotation) for the screen pictures are fitted to. The plug-ins
// are the loader's to add at each decode.
TDecodeParams DecodeParamsOf(const TOption& options, QSize screen, const TPluginExtensions* susieExtensions = nullptr);

// Whether a picture decoded with one value looks different with the other.
bool ChangesTheLook(const TDecodeParams& before, const TDecodeParams& after);

// The decode parameters in force: one immutable value, read whole by the
// loader's thread at each decode and replaced whole by the main thread, so
// that no decode sees half of a change.
class TLiveDecodeParams {
public:
    explicit TLiveDecodeParams(const TDecodeParams& initial);
    std::shared_ptr<const TDecodeParams> Current() const;
    // True when the new value changes the look of pictures decoded already:
    // those are to be decoded again.
    bool Replace(const TDecodeParams& next);

private:
    std::atomic<std::shared_ptr<const TDecodeParams>> Value;
};
