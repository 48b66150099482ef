#include "app/ExitDeadline.h"

#include <unistd.h>

namespace {

void EndNow(int status)
{
    // No destructors, no atexit work: they could wait for the stuck thread.
    ::_exit(status);
}

} // namespace

TExitDeadline::TExitDeadline(std::chrono::milliseconds grace, int status, void (*exitProcess)(int))
{
    Watch = std::thread([this, grace, status, end = exitProcess ? exitProcess : EndNow] {
        std::unique_lock lock(Lock);
        if (!Done.wait_for(lock, grace, [this] { return Finished; }))
            end(status);
    });
}

TExitDeadline::~TExitDeadline()
{
    {
        std::lock_guard lock(Lock);
        Finished = true;
    }
    Done.notify_all();
    Watch.join();
}
