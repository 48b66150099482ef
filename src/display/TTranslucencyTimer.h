#pragma once

// The overview's translucency: while it is on, the window turns translucent
// 2 seconds after it was started or after the mouse last moved over the
// window, and opaque again when the mouse moves over it; turning it off
// makes the window opaque. The clock is injected (milliseconds of a
// monotonic clock), so that the widget drives it with a real timer and tests
// with a clock of their own.

#include <cstdint>
#include <functional>

class TTranslucencyTimer {
public:
    using TClock = std::function<int64_t()>;
    static constexpr int64_t Interval = 2000;  // ms

    explicit TTranslucencyTimer(TClock clock);

    // Starting a running timer does not restart it.
    void SetRunning(bool on);
    bool Running() const { return IsRunning; }
    // The mouse moved over the window: opaque, and the wait starts again.
    void MouseMoved();
    // Brings the state up to the clock's time; true when translucent.
    bool Poll();
    bool Translucent() const { return IsTranslucent; }
    // Milliseconds until the window turns translucent, 0 when due now, -1
    // when nothing is pending (stopped, or translucent already).
    int64_t MsUntilDue() const;

private:
    TClock Clock;
    bool IsRunning = false;
    bool IsTranslucent = false;
    int64_t StartedAt = 0;
};
