/*
 * Builds decode parameters from the options and keeps the value in force behind an atomic shared
 * pointer. Replace swaps in a new immutable copy and compares it with the one it displaced, while
 * a reader still holding the old pointer keeps an unchanged value.
 */
#include "settings/DecodeSettings.h"

#include "settings/uOption.h"

TDecodeParams DecodeParamsOf(const TOption& options, QSize screen, const TPluginExtensions* susieExtensions)
{
    // MonitorProfile is not set from the options here and keeps whatever TDecodeParams starts
    // with.
    TDecodeParams params;
    params.AutoRotate = options.AutoRotate;
    params.OrientAll = options.OrientAll;
    params.BackColor = uint32_t(options.BackColor);
    params.ScreenSize = screen;
    params.SusieExtensions = susieExtensions;
    params.ManageColor = options.Color.Manage;
    return params;
}

bool ChangesTheLook(const TDecodeParams& before, const TDecodeParams& after)
{
    // A different monitor profile counts only when the new value has ManageColor set.
    return before.AutoRotate != after.AutoRotate || before.OrientAll != after.OrientAll || before.BackColor != after.BackColor
        || before.ScreenSize != after.ScreenSize || before.ManageColor != after.ManageColor
        || (after.ManageColor && before.MonitorProfile != after.MonitorProfile);
}

TLiveDecodeParams::TLiveDecodeParams(const TDecodeParams& initial)
    : Value(std::make_shared<const TDecodeParams>(initial))
{
}

std::shared_ptr<const TDecodeParams> TLiveDecodeParams::Current() const
{
    return Value.load();
}

bool TLiveDecodeParams::Replace(const TDecodeParams& next)
{
    // exchange returns the displaced value in the same atomic step, so the comparison is with
    // exactly the value readers saw last.
    const std::shared_ptr<const TDecodeParams> before = Value.exchange(std::make_shared<const TDecodeParams>(next));
    return ChangesTheLook(*before, next);
}
