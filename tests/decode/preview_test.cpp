// DecodePreview through the real plug-ins: a HEIC's thumbnail item as the
// viewer gets it, with the size DecodePicture then gives the picture, and
// never waiting for a decode in progress in the same plug-in (the start
// file's picture, decoded ahead on another thread).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "decode/DecodePicture.h"
#include "decode/LoadSlot.h"
#include "decode/LocalMemory.h"
#include "decode/PluginLoad.h"

namespace {

class DecodePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalFree(nullptr);  // the plug-ins bind to the host's memory functions
        ASSERT_TRUE(Dir.isValid());
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(QColor(30, 200, 30));
        ASSERT_TRUE(picture.save(Dir.filePath("green.png")));
        QImage thumbnail(300, 200, QImage::Format_RGB32);
        thumbnail.fill(QColor(240, 0, 240));
        ASSERT_TRUE(thumbnail.save(Dir.filePath("magenta.png")));
        TPluginLoad load(QStringLiteral(ZORVIN_SPI_DIR), {}, QString());
        Loaded = load.Take();
        ASSERT_TRUE(Loaded.Plugins);
        Params.Plugins = Loaded.Plugins.get();
        Params.AutoRotate = true;
    }

    QByteArray Make(int orientation, const QString& thumbnail = "magenta.png")
    {
        const QString out = Dir.filePath(QString("o%1-%2.heic").arg(orientation).arg(thumbnail));
        QProcess p;
        p.start(QStringLiteral(MAKE_HEIC_THUMBNAIL),
                {Dir.filePath("green.png"), Dir.filePath(thumbnail), out, QString::number(orientation)});
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The plug-in that reads HEIC.
    TInSPI* Heif() const
    {
        for (TInSPI* spi : Loaded.Plugins->GetSPIs(QString())) {
            if (spi->FileName().endsWith("heif.spi"))
                return spi;
        }
        return nullptr;
    }

    QTemporaryDir Dir;
    TLoadedPlugins Loaded;
    TDecodeParams Params;
};

TEST_F(DecodePreviewTest, ThePreviewTellsThePicturesSize)
{
    for (const int orientation : {1, 6}) {
        SCOPED_TRACE(orientation);
        const QByteArray data = Make(orientation);
        const TPreviewResult preview = DecodePreview(data, Params, 100);
        ASSERT_FALSE(preview.Picture.isNull());
        const TDecodeResult picture = DecodePicture(data, TPictureKind::Plugin, Params);
        ASSERT_EQ(picture.Status, TDecodeStatus::Ok);
        EXPECT_EQ(preview.FullSize, picture.Picture.size());
        EXPECT_EQ(preview.Picture.size() * 4, picture.Picture.size());
        EXPECT_EQ(qRed(preview.Picture.pixel(10, 10)) > 200, true) << "not the magenta thumbnail";
        EXPECT_TRUE(DecodePreview(data, Params, 151).Picture.isNull()) << "a thumbnail below the size asked";
    }
    TDecodeParams none = Params;
    none.Plugins = nullptr;
    EXPECT_TRUE(DecodePreview(Make(1), none, 0).Picture.isNull());
}

// The viewer's previews are a quarter of the screen's longer side, or 320
// pixels (the size encoders give thumbnail items) on a larger screen.
TEST_F(DecodePreviewTest, TheViewerAsksAQuarterOfTheScreenOr320Pixels)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    TPluginExtensions extensions;
    extensions.Publish(*Loaded.Extensions);
    Params.SusieExtensions = &extensions;
    const struct {
        int Thumbnail;  // its longer side
        QSize Screen;
        bool Shown;
    } cases[] = {
        {320, {1920, 1080}, true}, {318, {1920, 1080}, false}, {250, {1000, 600}, true}, {248, {1000, 600}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Thumbnail);
        QImage source(c.Thumbnail * 2, c.Thumbnail * 4 / 3, QImage::Format_RGB32);  // halved by the maker
        source.fill(QColor(240, 0, 240));
        const QString name = QString("t%1.png").arg(c.Thumbnail);
        ASSERT_TRUE(source.save(Dir.filePath(name)));
        const QString path = files.filePath(QString("%1.heic").arg(c.Thumbnail));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Make(1, name));
        out.close();
        TDecodeParams p = Params;
        p.ScreenSize = c.Screen;
        TBufImage slot;
        LoadPreview(&slot, path, p);
        EXPECT_EQ(!slot.Preview.isNull(), c.Shown);
        if (c.Shown)
            EXPECT_EQ(slot.PreviewFullSize, QSize(600, 400));
    }
}

TEST_F(DecodePreviewTest, APreviewDoesNotWaitForADecodeInProgress)
{
    const QByteArray data = Make(1);
    TInSPI* heif = Heif();
    ASSERT_TRUE(heif);
    // Another thread holds the plug-in's lock, as a decode does for its
    // whole attempt, until the preview has come.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, done = false;
    std::thread decode([&] {
        std::lock_guard pluginLock(heif->CallLock());
        std::unique_lock lock(m);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return held; });
    }
    const TPreviewResult preview = DecodePreview(data, Params, 100);
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    decode.join();
    EXPECT_FALSE(preview.Picture.isNull());
}

} // namespace
