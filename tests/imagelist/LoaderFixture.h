#pragma once

// A real loader thread over a real temporary folder, with a decode recorder in
// place of the readers and a message queue that the test drains on its own
// thread, as the application's event loop would.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "imagelist/uImgMan.h"

class LoaderFixture : public ::testing::Test {
protected:
    // What a handled message was (its animation went to the manager).
    struct Message {
        TLoaderMessage::TKind Kind;
        TSlotTicket Slot;
        bool TakePosition;
        QString Path;
    };

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Folder = Dir.path() + "/pics/";
        QDir().mkpath(Folder);
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.path() + "/data"));
    }

    void TearDown() override { Manager.reset(); }

    void Touch(const QString& name, qint64 size = 1)
    {
        QFile f(Folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }

    void MakeNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            Touch(Numbered(i));
    }

    static int64_t PictureBytes(const QString& path)
    {
        return 4 * std::max<qint64>(1, QFileInfo(path).size() / 4);
    }

    static QString Numbered(int i) { return QString("img%1.jpg").arg(i, 3, 10, QChar('0')); }

    // Without a measure function the sizes come from the real header probe
    // (which knows none of the fixture's files).
    void Start(int radius = 2, TMeasureFunc measure = {})
    {
        TDecodeParams params;
        Manager = std::make_unique<TImageManager>(
            params,
            [this](TLoaderMessage message) {
                std::lock_guard lock(QueueLock);
                Queue.push_back(std::move(message));
            },
            [this](TBufImage* slot, const QString& path, bool) { Record(slot, path); }, std::move(measure),
            PreviewOf);
        LoaderRaw = &Manager->Loader();
        Manager->SetBufferRadius(radius);
        Manager->OnImage = [this](TImageManager* m, const std::shared_ptr<TBufImage>& slot) {
            Shown.push_back(slot ? m->FileName : QString());
            if (slot)
                m->TakePicture(slot, &ShownPicture);
        };
    }

    // What a reader would do: a picture whose colour is the file size, one
    // row of size / 4 pixels (at least one), so that it takes as many bytes
    // as the file (PictureBytes gives that size for a measure function).
    void Record(TBufImage* slot, const QString& path)
    {
        {
            std::lock_guard lock(DecodeLock);
            Decoded.push_back(path.mid(path.lastIndexOf('/') + 1));
        }
        if (BeforeDecode)
            BeforeDecode(path);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            slot->Bitmap = QImage(int(std::max<qint64>(1, f.size() / 4)), 1, QImage::Format_RGB32);
            slot->Bitmap.fill(uint(f.size()));
        }
        if (ProfileOf)
            slot->SourceProfile = ProfileOf(path);
        if (const int frames = FramesOf ? FramesOf(path) : 0; frames > 1) {
            // An animation holds its frames alone, each as large as the picture.
            auto animation = std::make_unique<TGifAnimation>();
            animation->CanvasSize = slot->Bitmap.size();
            animation->Frames.assign(size_t(frames), slot->Bitmap);
            animation->Delays.assign(size_t(frames), 100);
            slot->Animation = std::move(animation);
            slot->Animated = true;
            slot->Bitmap = QImage();
        }
        slot->Loaded = true;
        // The loader may be finishing this decode while the manager is being
        // destroyed: reach it directly, not through the manager.
        std::lock_guard lock(LoaderRaw->ListLock());
        int pictures = 0;
        for (int i = 0; i < LoaderRaw->CountLocked(); ++i)
            pictures += LoaderRaw->SlotAtLocked(i)->Bitmap.isNull() ? 0 : 1;
        MostPictures = std::max(MostPictures, pictures);
    }

    // Runs the queued messages on this thread until the loader is idle.
    void Settle()
    {
        for (;;) {
            ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(10)));
            std::vector<TLoaderMessage> batch;
            {
                std::lock_guard lock(QueueLock);
                batch.swap(Queue);
            }
            if (batch.empty())
                return;
            for (TLoaderMessage& m : batch) {
                Posted.push_back({m.Kind, m.Slot, m.TakePosition, m.Path});
                Manager->WndProc(std::move(m));
            }
        }
    }

    // Waits, bounded, for what the folder watch brings.
    template <typename Pred> bool Eventually(Pred pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            Settle();
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::vector<QString> TakeDecoded()
    {
        Settle();
        std::lock_guard lock(DecodeLock);
        std::vector<QString> out;
        out.swap(Decoded);
        return out;
    }

    std::vector<QString> NumberedNames(std::initializer_list<int> positions)
    {
        std::vector<QString> out;
        for (int p : positions)
            out.push_back(Numbered(p));
        return out;
    }

    // The files the loader said were rewritten, in order.
    QStringList RewrittenTold() const
    {
        QStringList paths;
        for (const Message& m : Posted)
            if (m.Kind == TLoaderMessage::TKind::FileRewritten)
                paths << m.Path;
        return paths;
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Manager->Count(); ++i)
            names << Manager->NameAt(i);
        return names;
    }

    std::vector<int> DecodedPositions()
    {
        std::vector<int> out;
        std::lock_guard lock(Manager->Loader().ListLock());
        for (int i = 0; i < Manager->Loader().CountLocked(); ++i) {
            if (Manager->Loader().SlotAtLocked(i)->Loaded)
                out.push_back(i);
        }
        return out;
    }

    void ClearRecords()
    {
        Settle();
        TakeDecoded();
        Posted.clear();
        Shown.clear();
    }

    QTemporaryDir Dir;
    QString Folder;
    std::unique_ptr<TImageManager> Manager;
    TImageLoader* LoaderRaw = nullptr;
    std::mutex QueueLock;
    std::vector<TLoaderMessage> Queue;
    std::vector<Message> Posted;
    std::mutex DecodeLock;
    std::vector<QString> Decoded;
    std::vector<QString> Shown;
    QImage ShownPicture;
    std::function<void(const QString&)> BeforeDecode;
    // The ICC profile the decode of a path finds in the file (none: empty).
    std::function<QByteArray(const QString& path)> ProfileOf;
    // How many frames the decode of a path finds (an animation from 2 on).
    std::function<int(const QString& path)> FramesOf;
    // The loader's preview function (none given: the manager's own, which
    // finds no plug-ins here).
    TPreviewFunc PreviewOf;
    int MostPictures = 0;
};
