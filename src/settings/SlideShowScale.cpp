/*
 * Maps the slideshow dialog's track bar, number field and label to intervals in milliseconds.
 * PositionInterval and NearestPosition convert between positions and the Intervals table.
 * TypedFieldValue and ConfirmedInterval bound the field while typing and when confirmed.
 * IntervalWords and IntervalLabel render the result.
 */
#include "settings/SlideShowScale.h"

#include "platform/Lang.h"
#include "settings/SettingsTexts.h"

#include <algorithm>

namespace SlideShowScale {

int32_t PositionInterval(int position)
{
    return Intervals[size_t(std::clamp(position, 0, PositionCount - 1))];
}

int NearestPosition(int64_t v)
{
    int i = 0;
    // A linear walk finds the first interval not below v. Example: v = 5500 stops at i = 5 (7000);
    // below = 500 and above = 1500, so position 4 (5000) wins. v = 6000 ties at 1000 each and
    // gives 5.
    while (i < PositionCount && Intervals[size_t(i)] < v)
        ++i;
    if (i == 0)
        return 0;
    if (i == PositionCount)
        return PositionCount - 1;
    const int64_t above = int64_t(Intervals[size_t(i)]) - v;
    const int64_t below = v - int64_t(Intervals[size_t(i - 1)]);
    return below < above ? i - 1 : i;
}

int32_t TypedFieldValue(std::optional<int64_t> typed)
{
    if (!typed)
        return MinInterval;
    if (*typed > MaxInterval)
        return MaxInterval;
    // Spin fields hold no negative numbers; a negative one is no interval.
    return int32_t(std::max<int64_t>(*typed, 0));
}

int32_t ConfirmedInterval(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, MinInterval, MaxInterval));
}

TIntervalTexts BuiltinIntervalTexts()
{
    RegisterSettingsTexts();
    return TIntervalTexts{Tr("CURRENT_SETTING"), Tr("SECOND"), Tr("MINUTE"), Tr("HOUR")};
}

QString IntervalWords(int64_t ms, const TIntervalTexts& texts)
{
    // Integer division drops fractions. Example: 59999 → "59" seconds, 60000 → "1" minute, 5400000
    // → "1" hour.
    if (ms <= 59999)
        return QString::number(ms / 1000) + texts.Second;
    if (ms >= 3600000)
        return QString::number(ms / 3600000) + texts.Hour;
    return QString::number(ms / 60000) + texts.Minute;
}

QString IntervalLabel(int64_t ms, const TIntervalTexts& texts)
{
    return texts.CurrentSetting + QStringLiteral("(") + IntervalWords(ms, texts)
        + QStringLiteral(")");
}

} // namespace SlideShowScale
