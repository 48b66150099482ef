#pragma once

// The last stretch of the program, after the settings are saved: the window
// and the threads it owns are taken down in order, which waits for each
// thread to finish. A thread stuck inside a plug-in never does; once the
// grace period has passed the process ends with the status it was going to
// end with anyway, since nothing it still holds is worth keeping.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TExitDeadline {
public:
    // exitProcess is called on the deadline's own thread when the grace
    // period ends first; the default ends the process at once (_exit).
    TExitDeadline(std::chrono::milliseconds grace, int status, void (*exitProcess)(int) = nullptr);
    // Before the grace period ends: the process goes on ending normally.
    ~TExitDeadline();
    TExitDeadline(const TExitDeadline&) = delete;
    TExitDeadline& operator=(const TExitDeadline&) = delete;

private:
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::thread Watch;
};
