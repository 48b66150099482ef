#include <gtest/gtest.h>

#include <future>

#include "app/ExitDeadline.h"

namespace {

std::promise<int> Ended;

void RecordEnd(int status)
{
    Ended.set_value(status);
}

// The ending that finishes within the grace period goes on normally; one
// that does not is ended with the program's status.
TEST(ExitDeadline, EndsTheProcessOnlyWhenTheGraceRunsOut)
{
    Ended = std::promise<int>();
    std::future<int> ended = Ended.get_future();
    {
        const TExitDeadline deadline(std::chrono::hours(1), 3, RecordEnd);
    }
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    Ended = std::promise<int>();
    ended = Ended.get_future();
    const TExitDeadline deadline(std::chrono::milliseconds(0), 7, RecordEnd);
    EXPECT_EQ(ended.get(), 7);  // waits for the deadline's own thread
}

} // namespace
