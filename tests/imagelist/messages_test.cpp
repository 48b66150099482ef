// The loader's messages to the main thread: handled late, after the list may
// have changed, they must name the right slot or none, and what they carry
// must be freed when they are dropped unhandled.

#include <QDir>

#include "LoaderFixture.h"

class Messages : public LoaderFixture {
protected:
    // The messages posted so far, taken out of the queue unhandled.
    std::vector<TLoaderMessage> TakeQueued()
    {
        std::vector<TLoaderMessage> taken;
        std::lock_guard lock(QueueLock);
        taken.swap(Queue);
        return taken;
    }
};

// A message for a slot whose entry left the list shows nothing, also when a
// new entry's slot now sits at the old slot's address (the allocator usually
// hands the freed block straight to the next slot of the same size).
TEST_F(Messages, AMessageForAnEntryThatLeftTheListShowsNothing)
{
    Touch("a.jpg", 40);
    const QString other = Dir.path() + "/other/";
    QDir().mkpath(other);
    {
        QFile f(other + "c.jpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(80, 'x'));
    }
    Start(0);
    Manager->OpenFolder(Folder, true);
    ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(10)));
    std::vector<TLoaderMessage> late = TakeQueued();
    ASSERT_EQ(late.size(), 1u);
    // Let the loop go on without handling the message, so that only the list
    // holds a.jpg's slot; the other folder's list then frees it.
    Manager->Loader().ResumePrefetch();
    ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(10)));
    Manager->OpenFolder(other, true);

    Manager->WndProc(std::move(late[0]));
    Settle();
    EXPECT_EQ(Shown, std::vector<QString>{"c.jpg"}) << "shown once, by its own message";
    EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFFu, 80u);
}

// A slot emptied after its message was posted (a refresh) is not shown by
// that message: the loader posts it again once it is decoded afresh.
TEST_F(Messages, AMessageForAnEmptiedSlotIsOvertakenByTheNextDecode)
{
    Touch("a.jpg", 40);
    Start(0);
    Manager->OpenFolder(Folder, true);
    ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(10)));
    std::vector<TLoaderMessage> late = TakeQueued();
    ASSERT_EQ(late.size(), 1u);
    Touch("a.jpg", 60);
    Manager->Refresh();
    Manager->WndProc(std::move(late[0]));
    Settle();
    EXPECT_EQ(Shown, std::vector<QString>{"a.jpg"}) << "shown once, when decoded afresh";
    EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFFu, 60u);
}

// An animation posted but never handled (the window closed first) goes with
// its message. A frame shared with the test shows whether the animation
// still exists: the test's copy is the only one left once it is freed.
TEST(LoaderMessages, AnAnimationDroppedUnhandledIsFreed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile f(dir.path() + "/moving.gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIF89a");
    }
    QImage frame(4, 4, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    std::mutex queueLock;
    std::vector<TLoaderMessage> queue;
    {
        TImageLoader loader(
            [&](TLoaderMessage message) {
                std::lock_guard lock(queueLock);
                queue.push_back(std::move(message));
            },
            [](TBufImage* slot, const QString&, bool) {
                slot->Animated = true;
                slot->Loaded = true;
            },
            [&](const QString&) {
                auto animation = std::make_unique<TGifAnimation>();
                animation->CanvasSize = frame.size();
                animation->Frames.push_back(frame);
                animation->Delays.push_back(100);
                return animation;
            },
            nullptr);
        loader.SetFolder(dir.path(), true);
        ASSERT_TRUE(loader.WaitIdle(std::chrono::seconds(10)));
    }
    {
        std::lock_guard lock(queueLock);
        ASSERT_EQ(queue.size(), 1u);
        ASSERT_EQ(queue[0].Kind, TLoaderMessage::TKind::AnimationReady);
        EXPECT_FALSE(frame.isDetached()) << "the posted animation holds the frame";
        queue.clear();
    }
    EXPECT_TRUE(frame.isDetached()) << "the dropped message freed its animation";
}

// A plug-in animation's first frame is posted as a still before its frames
// are made; the animation follows, made on the loader's thread, and the slot
// then holds it instead of the still.
TEST(LoaderMessages, AFirstFrameIsShownBeforeTheFramesAreMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile f(dir.path() + "/moving.gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIF89a");
    }
    QImage first(4, 4, QImage::Format_RGB32);
    first.fill(Qt::red);
    std::mutex queueLock;
    std::vector<TLoaderMessage> queue;
    std::vector<TLoaderMessage::TKind> postedBeforeFrames;
    std::shared_ptr<TBufImage> slot;
    auto queued = [&] {
        std::lock_guard lock(queueLock);
        return queue.size();
    };
    {
        TImageLoader loader(
            [&](TLoaderMessage message) {
                std::lock_guard lock(queueLock);
                queue.push_back(std::move(message));
            },
            [&](TBufImage* s, const QString&, bool) {
                s->Bitmap = first;
                s->Loaded = true;
                s->FramesLater = [&] {
                    {
                        std::lock_guard lock(queueLock);
                        for (const TLoaderMessage& m : queue)
                            postedBeforeFrames.push_back(m.Kind);
                    }
                    auto animation = std::make_unique<TGifAnimation>();
                    animation->CanvasSize = first.size();
                    animation->Frames = {first, first};
                    animation->Delays = {100, 100};
                    return animation;
                };
            },
            [&](const QString&) {
                std::lock_guard lock(loader.ListLock());
                return std::move(loader.SlotAtLocked(0)->Animation);
            },
            nullptr);
        loader.SetFolder(dir.path(), true);
        for (int i = 0; i < 1000 && queued() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a bound for a hang
        ASSERT_TRUE(loader.WaitIdle(std::chrono::seconds(10)));
        slot = loader.SlotAt(0);
    }
    ASSERT_EQ(postedBeforeFrames, std::vector{TLoaderMessage::TKind::SlotReady});
    ASSERT_EQ(queue.size(), 2u);
    ASSERT_EQ(queue[1].Kind, TLoaderMessage::TKind::AnimationReady);
    ASSERT_TRUE(queue[1].Animation);
    EXPECT_EQ(queue[1].Animation->FrameCount(), 2);
    EXPECT_TRUE(slot->Animated);
    EXPECT_TRUE(slot->Bitmap.isNull());
    EXPECT_FALSE(slot->FramesLater);
}
