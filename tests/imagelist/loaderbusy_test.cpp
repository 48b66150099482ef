// The loader tells when it decodes, and the thumbnail workers stand aside
// meanwhile: a real loader thread and real workers over a real folder.

#include <QImage>
#include <condition_variable>

#include "LoaderFixture.h"
#include "thumbnails/ThumbnailQueue.h"

namespace {

class LoaderBusy : public LoaderFixture {
protected:
    // Records what the handler is told; a decode of Blocked waits for Release.
    void Watch()
    {
        Manager->Loader().SetBusyHandler([this](bool busy) {
            std::lock_guard lock(StateLock);
            States.push_back(busy);
            if (Workers)
                Workers->SetLoaderBusy(busy);
            StateChanged.notify_all();
        });
        BeforeDecode = [this](const QString& path) {
            std::unique_lock lock(StateLock);
            if (!path.endsWith(Blocked))
                return;
            InBlocked = true;
            StateChanged.notify_all();
            StateChanged.wait(lock, [this] { return Released; });
        };
    }

    template <typename Pred> bool WaitFor(Pred pred)
    {
        std::unique_lock lock(StateLock);
        return StateChanged.wait_for(lock, std::chrono::seconds(10), pred);
    }

    void Release()
    {
        std::lock_guard lock(StateLock);
        Released = true;
        StateChanged.notify_all();
    }

    // Hands the loader's messages to the manager as the event loop would,
    // once the first has come.
    void HandleMessages()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<TLoaderMessage> batch;
        while (batch.empty() && std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(QueueLock);
                batch.swap(Queue);
            }
            if (batch.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(batch.empty());
        for (TLoaderMessage& m : batch)
            Manager->WndProc(std::move(m));
    }

    std::vector<bool> TakeStates()
    {
        std::lock_guard lock(StateLock);
        return States;
    }

    std::mutex StateLock;
    std::condition_variable StateChanged;
    std::vector<bool> States;
    QString Blocked = QStringLiteral("none");
    bool InBlocked = false;
    bool Released = false;
    TThumbnailQueue* Workers = nullptr;
};

} // namespace

// Busy through the current picture's decode, aside while the main thread
// takes it, busy again through the neighbours' prefetch, idle after; told
// the present state when the handler is set.
TEST_F(LoaderBusy, BusyWhileDecodingTheCurrentPictureAndItsNeighbours)
{
    MakeNumbered(10);
    Start(2);
    Watch();
    Blocked = Numbered(6);
    Manager->OpenFile(Folder + Numbered(5));
    HandleMessages();
    ASSERT_TRUE(WaitFor([this] { return InBlocked; })) << "the prefetch never reached " << Blocked.toStdString();
    EXPECT_EQ(TakeStates(), (std::vector<bool>{false, true, false, true})) << "busy while a neighbour decodes";
    Release();
    ASSERT_TRUE(WaitFor([this] { return States.size() == 5; }));
    Settle();
    EXPECT_EQ(TakeStates(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(TakeDecoded(), NumberedNames({5, 3, 4, 6, 7}));

    Manager->Loader().SetBusyHandler({});
    Manager->Next();
    Settle();
    EXPECT_EQ(TakeStates().size(), 5u) << "an empty handler is not called";
}

// Thumbnails wanted while a neighbour decodes wait for the loader to go
// idle, then are all made.
TEST_F(LoaderBusy, ThumbnailWorkersStandAsideWhileTheLoaderDecodes)
{
    MakeNumbered(6);
    std::vector<TThumbJob> jobs;
    for (const char* name : { "a", "b", "c" }) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = Dir.path() + QStringLiteral("/%1.jpg").arg(QLatin1String(name));
        ASSERT_TRUE(picture.save(path, "JPEG"));
        jobs.push_back({ path, TThumbSize::Normal });
    }
    std::mutex madeLock;
    std::vector<TThumbJob> made;
    TThumbnailQueue workers(TThumbnailMaker(TThumbnailCache(Dir.path() + QStringLiteral("/cache")), {}), 2,
                            [&](const TThumbJob& job, TThumbnail) {
                                std::lock_guard lock(madeLock);
                                made.push_back(job);
                            });
    Workers = &workers;
    Start(2);
    Watch();
    Blocked = Numbered(3);
    Manager->OpenFile(Folder + Numbered(2));
    HandleMessages();
    ASSERT_TRUE(WaitFor([this] { return InBlocked; }));
    workers.Want(jobs);
    // Workers not held back would make three small thumbnails well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        std::lock_guard lock(madeLock);
        EXPECT_TRUE(made.empty()) << made.size() << " made while the loader was decoding";
    }
    EXPECT_EQ(workers.Queued(), 3);
    Release();
    Settle();
    workers.WaitIdle();
    {
        std::lock_guard lock(madeLock);
        std::sort(made.begin(), made.end(), [](const TThumbJob& a, const TThumbJob& b) { return a.Path < b.Path; });
        EXPECT_EQ(made, jobs);
    }
    Manager->Loader().SetBusyHandler({});
    Workers = nullptr;
}
