// The thumbnail workers on real files, and the memory that holds their work.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <mutex>
#include <thread>

#include "thumbnails/ThumbnailMemory.h"
#include "thumbnails/ThumbnailQueue.h"

namespace {

// SetUp writes five grey 400x300 JPEGs, a to e; each queue built by Queue reports every delivery
// into Delivered and Outcomes.
class ThumbnailQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char* name : { "a", "b", "c", "d", "e" }) {
            QImage picture(400, 300, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            ASSERT_TRUE(picture.save(Path(name), "JPEG"));
        }
    }

    QString Path(const char* name) const { return Dir.path() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".jpg"); }

    std::vector<TThumbJob> Jobs(std::initializer_list<const char*> names) const
    {
        std::vector<TThumbJob> jobs;
        for (const char* name : names)
            jobs.push_back({ Path(name), TThumbSize::Normal });
        return jobs;
    }

    std::unique_ptr<TThumbnailQueue> Queue(int threads)
    {
        TThumbnailMaker maker(TThumbnailCache(Dir.path() + QStringLiteral("/cache")), {});
        // The callback appends under Lock, and Got copies Delivered under the same lock, so tests
        // can read while workers deliver.
        return std::make_unique<TThumbnailQueue>(maker, threads, [this](const TThumbJob& job, TThumbnail made) {
            std::lock_guard guard(Lock);
            Delivered.push_back(job);
            Outcomes.push_back(made.Outcome);
        });
    }

    std::vector<TThumbJob> Got()
    {
        std::lock_guard guard(Lock);
        return Delivered;
    }

    QTemporaryDir Dir;
    std::mutex Lock;
    std::vector<TThumbJob> Delivered;
    std::vector<TThumbOutcome> Outcomes;
};

} // namespace

// The most wanted first; a new wish list drops what is no longer wanted;
// nothing starts while paused.
TEST_F(ThumbnailQueueTest, MostWantedFirstAndDroppedWhenNoLongerWanted)
{
    auto queue = Queue(1);
    // Paused before any Want, so no worker can start a job from the first list.
    queue->SetPaused(true);
    queue->Want(Jobs({ "a", "b", "c", "d", "e" }));
    // The second list replaces the first: b and d are dropped, leaving three, and its order is the
    // order of delivery.
    queue->Want(Jobs({ "e", "c", "a" }));
    // Gives a worker time to start something if pausing did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Got().empty());
    EXPECT_EQ(queue->Queued(), 3);
    queue->SetPaused(false);
    queue->WaitIdle();
    EXPECT_EQ(Got(), Jobs({ "e", "c", "a" }));
    for (TThumbOutcome outcome : Outcomes)
        EXPECT_EQ(outcome, TThumbOutcome::Made);
}

// Both workers together make each thumbnail once; a second round comes
// from the cache; going away mid-work neither hangs nor delivers after.
TEST_F(ThumbnailQueueTest, TwoWorkersMakeEachOnceAndStopCleanly)
{
    auto queue = Queue(2);
    queue->Want(Jobs({ "a", "b", "c", "d", "e" }));
    queue->WaitIdle();
    ASSERT_EQ(Got().size(), 5u);
    // a and b come back as the sixth and seventh outcomes, both read from the cache the first
    // round filled.
    queue->SetActiveThreads(1);
    queue->Want(Jobs({ "a", "b" }));
    queue->WaitIdle();
    ASSERT_EQ(Outcomes.size(), 7u);
    EXPECT_EQ(Outcomes[5], TThumbOutcome::Cached);
    EXPECT_EQ(Outcomes[6], TThumbOutcome::Cached);

    std::vector<TThumbJob> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({ Path("a"), TThumbSize::Large });
    // Two hundred Large jobs; the queue is destroyed while they run, and fewer than all of them
    // may be delivered.
    queue->Want(many);
    queue.reset();
    const size_t after = Got().size();
    EXPECT_LT(after, 7u + 200u);
    // A delivery arriving after destruction would raise the count during this wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Got().size(), after);
}

TEST(ThumbnailMemory, HoldsTheMostRecentWithinItsBudget)
{
    QImage tile(10, 10, QImage::Format_RGB32); // 400 bytes
    tile.fill(Qt::red);
    // A budget of 1000 bytes holds two 400-byte tiles; a third would need 1200.
    TThumbnailMemory memory(1000);
    memory.Insert(QStringLiteral("/a"), TThumbSize::Normal, tile);
    memory.Insert(QStringLiteral("/b"), TThumbSize::Normal, tile);
    ASSERT_TRUE(memory.Find(QStringLiteral("/a"), TThumbSize::Normal)); // /a now the most recent
    // Inserting /c drops the least recently used entry: /b, because Find refreshed /a.
    memory.Insert(QStringLiteral("/c"), TThumbSize::Normal, tile);
    EXPECT_FALSE(memory.Find(QStringLiteral("/b"), TThumbSize::Normal));
    EXPECT_TRUE(memory.Find(QStringLiteral("/a"), TThumbSize::Normal));
    // Entries are keyed by path and size, so /a as Large is absent.
    EXPECT_FALSE(memory.Find(QStringLiteral("/a"), TThumbSize::Large));
    EXPECT_EQ(memory.Bytes(), 800);

    memory.Insert(QStringLiteral("/a"), TThumbSize::Normal, tile); // replaced, not counted twice
    EXPECT_EQ(memory.Bytes(), 800);
    // Forgetting /a leaves only /c.
    memory.Forget(QStringLiteral("/a"));
    EXPECT_EQ(memory.Count(), 1);

    QImage huge(40, 40, QImage::Format_RGB32);
    // 40x40 at 4 bytes a pixel is 6400 bytes, more than the whole budget, so it is not kept and /c
    // stays, leaving 400 bytes.
    memory.Insert(QStringLiteral("/huge"), TThumbSize::Large, huge);
    EXPECT_FALSE(memory.Find(QStringLiteral("/huge"), TThumbSize::Large));
    EXPECT_EQ(memory.Bytes(), 400);
}
