/*
 * Tracks translucency from the injected clock alone; nothing fires by itself, so the owner calls
 * Poll, timed by MsUntilDue, to see the change.
 */
#include "display/TTranslucencyTimer.h"

#include <algorithm>
#include <utility>

TTranslucencyTimer::TTranslucencyTimer(TClock clock) : Clock(std::move(clock)) {}

void TTranslucencyTimer::SetRunning(bool on)
{
    if (on == IsRunning)
        return;
    IsRunning = on;
    if (on)
        StartedAt = Clock();
    else
        IsTranslucent = false;
}

void TTranslucencyTimer::MouseMoved()
{
    if (!IsRunning)
        return;
    IsTranslucent = false;
    StartedAt = Clock();
}

bool TTranslucencyTimer::Poll()
{
    if (IsRunning && !IsTranslucent && Clock() - StartedAt >= Interval)
        IsTranslucent = true;
    return IsTranslucent;
}

int64_t TTranslucencyTimer::MsUntilDue() const
{
    if (!IsRunning || IsTranslucent)
        return -1;
    // Started at 1000 and asked at 2500, 500 ms remain; asked at 3000 or later, 0.
    return std::max<int64_t>(0, StartedAt + Interval - Clock());
}
