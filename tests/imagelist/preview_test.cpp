// Previews of pictures that decode slowly, through a real loader thread: the
// current entry's preview reaches the main thread before its picture, and
// the neighbours' previews are made before their pictures, so that stepping
// onto one still decoding shows its preview at once.

#include <condition_variable>

#include "LoaderFixture.h"

namespace {

class Preview : public LoaderFixture {
protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        MakeNumbered(5);
        // Every file has a 2 × 1 preview of a picture of 4 × 2.
        PreviewOf = [this](TBufImage* slot, const QString& path, bool) {
            {
                std::lock_guard lock(DecodeLock);
                Previewed.push_back(path.mid(path.lastIndexOf('/') + 1));
            }
            slot->Preview = QImage(2, 1, QImage::Format_RGB32);
            slot->PreviewFullSize = QSize(4, 2);
        };
    }

    void StartRecording(int radius)
    {
        Start(radius);
        Manager->OnPreview = [this](TImageManager* m, const std::shared_ptr<TBufImage>& slot) {
            QImage preview;
            QSize full;
            // A preview posted before its picture came is handled after it:
            // there is nothing to show then.
            if (!m->TakePreview(slot, &preview, &full))
                return;
            EXPECT_EQ(full, QSize(4, 2));
            for (int i = 0; i < m->Count(); ++i) {
                if (m->Loader().SlotAt(i) == slot)
                    PreviewShown.push_back(m->NameAt(i));
            }
            ShownWhenPreviewed = Shown.size();
        };
    }

    // Hands the messages queued so far to the list, without waiting for the
    // loader to idle.
    void HandleQueued()
    {
        std::vector<TLoaderMessage> batch;
        {
            std::lock_guard lock(QueueLock);
            batch.swap(Queue);
        }
        for (TLoaderMessage& m : batch) {
            Posted.push_back({m.Kind, m.Slot, m.TakePosition});
            Manager->WndProc(std::move(m));
        }
    }

    // Holds the decode of the picture of one position until Release; Wait
    // returns once it is held.
    void HoldDecodeOf(int position)
    {
        BeforeDecode = [this, position](const QString& path) {
            if (!path.endsWith(Numbered(position)))
                return;
            std::unique_lock lock(Gate);
            Held = true;
            Changed.notify_all();
            Changed.wait(lock, [&] { return Released; });
        };
    }
    void WaitHeld()
    {
        std::unique_lock lock(Gate);
        Changed.wait(lock, [&] { return Held; });
    }
    void Release()
    {
        {
            std::lock_guard lock(Gate);
            Released = true;
        }
        Changed.notify_all();
    }

    // The kinds posted for the entry of a slot ticket, in order.
    std::vector<TLoaderMessage::TKind> KindsFor(uint64_t entry) const
    {
        std::vector<TLoaderMessage::TKind> kinds;
        for (const Message& m : Posted) {
            if (m.Slot.Entry == entry)
                kinds.push_back(m.Kind);
        }
        return kinds;
    }

    std::mutex Gate;
    std::condition_variable Changed;
    bool Held = false;
    bool Released = false;
    std::vector<QString> Previewed;
    std::vector<QString> PreviewShown;
    size_t ShownWhenPreviewed = 0;
};

TEST_F(Preview, ThePreviewGoesBeforeThePictureAndLeavesWithIt)
{
    HoldDecodeOf(2);
    StartRecording(1);
    Manager->OpenFile(Folder + Numbered(2));
    WaitHeld();
    HandleQueued();
    Release();
    Settle();
    ASSERT_FALSE(Posted.empty());
    const uint64_t entry = Posted.front().Slot.Entry;
    EXPECT_EQ(KindsFor(entry),
              (std::vector{TLoaderMessage::TKind::PreviewReady, TLoaderMessage::TKind::SlotReady}));
    EXPECT_EQ(PreviewShown, std::vector<QString>{Numbered(2)});
    EXPECT_EQ(ShownWhenPreviewed, 0u) << "the preview came after the picture";
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(2)});
    // The decoded slots hold their pictures only: no preview is shown again.
    QImage preview;
    QSize full;
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(Manager->TakePreview(Manager->Loader().SlotAt(i), &preview, &full)) << i;
    // Each file in the window was asked for its preview once.
    std::sort(Previewed.begin(), Previewed.end());
    EXPECT_EQ(Previewed, NumberedNames({1, 2, 3}));
    // A refresh decodes the picture shown again: it stays on screen until
    // then, with no preview over it.
    Posted.clear();
    Manager->Refresh();
    Settle();
    EXPECT_EQ(KindsFor(entry), std::vector{TLoaderMessage::TKind::SlotReady});
}

TEST_F(Preview, SteppingOntoANeighbourStillDecodingShowsItsPreviewAtOnce)
{
    HoldDecodeOf(3);
    StartRecording(1);
    Manager->OpenFile(Folder + Numbered(2));
    // The prefetch is inside the decode of position 3's picture; position
    // 2's preview and picture reach the list.
    WaitHeld();
    HandleQueued();
    ASSERT_EQ(Shown, std::vector<QString>{Numbered(2)});
    PreviewShown.clear();

    Manager->Next();
    EXPECT_EQ(PreviewShown, std::vector<QString>{Numbered(3)}) << "no preview on the step itself";
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(2)}) << "the picture is not there yet";
    Release();
    Settle();
    EXPECT_EQ(Shown.back(), Numbered(3));
}

} // namespace
