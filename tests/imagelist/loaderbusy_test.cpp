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

// While a neighbour decodes, thumbnails the shared cache holds are read at
// once, and those that must be decoded wait for the loader to go idle; then
// all are made.
TEST_F(LoaderBusy, ThumbnailWorkersDecodeNothingWhileTheLoaderDecodes)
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
    const TThumbnailMaker maker(TThumbnailCache(Dir.path() + QStringLiteral("/cache")), {});
    ASSERT_EQ(maker.Make(jobs[0].Path, TThumbSize::Normal).Outcome, TThumbOutcome::Made); // a is cached
    std::mutex madeLock;
    std::vector<std::pair<TThumbJob, TThumbOutcome>> made;
    auto madeNow = [&] {
        std::lock_guard lock(madeLock);
        return made;
    };
    TThumbnailQueue workers(maker, 2, [&](const TThumbJob& job, TThumbnail thumbnail) {
        std::lock_guard lock(madeLock);
        made.emplace_back(job, thumbnail.Outcome);
    });
    Workers = &workers;
    Start(2);
    Watch();
    Blocked = Numbered(3);
    Manager->OpenFile(Folder + Numbered(2));
    HandleMessages();
    ASSERT_TRUE(WaitFor([this] { return InBlocked; }));
    workers.Want(jobs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (madeNow().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Workers not held back would decode two small pictures well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto whileBusy = madeNow();
    ASSERT_EQ(whileBusy.size(), 1u) << "only the cached one while the loader decodes";
    EXPECT_EQ(whileBusy[0].first, jobs[0]);
    EXPECT_EQ(whileBusy[0].second, TThumbOutcome::Cached);
    Release();
    Settle();
    workers.WaitIdle();
    auto all = madeNow();
    ASSERT_EQ(all.size(), 3u);
    std::sort(all.begin() + 1, all.end(), [](const auto& x, const auto& y) { return x.first.Path < y.first.Path; });
    EXPECT_EQ(all[1].first, jobs[1]);
    EXPECT_EQ(all[2].first, jobs[2]);
    EXPECT_EQ(all[1].second, TThumbOutcome::Made);
    Manager->Loader().SetBusyHandler({});
    Workers = nullptr;
}
