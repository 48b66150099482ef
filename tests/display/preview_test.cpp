// A picture that decodes slowly shows its preview first, through the real
// view, image list, loader and plug-ins: a HEIC whose thumbnail item is
// magenta and whose picture is green. The preview lands where the picture
// then lands, nothing else changes while it shows, and a picture that then
// fails to decode shows the usual failure instead of the preview.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QProcess>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "GuiApp.h"
#include "decode/LocalMemory.h"
#include "decode/PluginLoad.h"
#include "display/uZorvinView.h"
#include "settings/uOption.h"

namespace {

class TPictureCanvas : public IViewCanvas {
public:
    explicit TPictureCanvas(QSize size) : Canvas(size, QImage::Format_RGB32) {}
    QImage& Picture() override { return Canvas; }
    QImage Canvas;
};

// The rectangle of the canvas's pixels close to a colour; empty for none.
QRect Extent(const QImage& canvas, QRgb colour)
{
    QRect found;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb p = canvas.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 50 && std::abs(qGreen(p) - qGreen(colour)) < 50
                && std::abs(qBlue(p) - qBlue(colour)) < 50)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

const QRgb Green = qRgb(30, 200, 30);
const QRgb Magenta = qRgb(240, 0, 240);

// The iloc entry (as libheif writes it: 4-byte offsets, lengths and base
// offsets, one extent per item) of the item whose data comes first, the
// picture's, cut to half its length: the thumbnail item stays whole.
QByteArray CutPicture(QByteArray d)
{
    const qsizetype box = d.indexOf("iloc");
    if (box < 0 || uint8_t(d[box + 8]) != 0x44 || uint8_t(d[box + 9]) != 0x40)
        return d;
    auto read = [&](qsizetype at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | uint8_t(d[at + i]);
        return v;
    };
    const int items = int(read(box + 10, 2));
    qsizetype first = -1;
    for (int i = 0; i < items; ++i) {
        const qsizetype entry = box + 12 + i * 18;
        if (first < 0 || read(entry + 4, 4) + read(entry + 10, 4) < read(first + 4, 4) + read(first + 10, 4))
            first = entry;
    }
    const uint32_t half = read(first + 14, 4) / 2;
    for (int i = 0; i < 4; ++i)
        d[first + 14 + i] = char(half >> (24 - 8 * i));
    return d;
}

class PreviewView : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        LocalFree(nullptr);  // the plug-ins bind to the host's memory functions
        ASSERT_TRUE(Dir.isValid());
        QImage green(600, 400, QImage::Format_RGB32);
        green.fill(Green);
        ASSERT_TRUE(green.save(Dir.filePath("green.png")));
        QImage magenta(300, 200, QImage::Format_RGB32);  // halved: 150 × 100
        magenta.fill(Magenta);
        ASSERT_TRUE(magenta.save(Dir.filePath("magenta.png")));
        TPluginLoad load(QStringLiteral(ZORVIN_SPI_DIR), {}, QString());
        Loaded = load.Take();
        ASSERT_TRUE(Loaded.Plugins);
        Extensions.Publish(*Loaded.Extensions);
    }

    bool Make(const QString& out, int orientation = 1)
    {
        QProcess p;
        p.start(QStringLiteral(MAKE_HEIC_THUMBNAIL), {Dir.filePath("green.png"), Dir.filePath("magenta.png"),
                                                      Dir.filePath(out), QString::number(orientation)});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }

    // Opens the file in a view of the canvas's size; the picture's decode
    // waits for Release, the messages for Handle.
    void Open(const QString& name, QSize canvas, bool actualSize)
    {
        Canvas = std::make_unique<TPictureCanvas>(canvas);
        View = std::make_unique<TZorvinView>(Canvas.get());
        View->OnGetArea = [canvas](TZorvinView*, TViewArea& a) {
            a.Right = canvas.width();
            a.Bottom = canvas.height();
            a.Width = canvas.width() + 1;
            a.Height = canvas.height() + 1;
        };
        View->OnImageChanged = [this](TZorvinView*) { ++ImageChanges; };
        TDecodeParams params;
        params.ScreenSize = QSize(400, 400);  // previews of 100 pixels or more
        params.SusieExtensions = &Extensions;
        params.Plugins = Loaded.Plugins.get();
        auto decode = [this, params](TBufImage* slot, const QString& path, bool autoRotate) {
            {
                std::unique_lock lock(Gate);
                Changed.wait(lock, [&] { return Released; });
            }
            TDecodeParams p = params;
            p.AutoRotate = autoRotate;
            p.FullSize = slot->WantFullSize;
            LoadSlot(slot, path, p);
        };
        View->Init(
            &Options, params,
            [this](TLoaderMessage m) {
                std::lock_guard lock(QueueLock);
                Queue.push_back(std::move(m));
            },
            decode);
        if (actualSize)
            View->SetActualSize(true);
        View->OpenPath(Dir.filePath(name), false);
    }

    // Waits (bounded) for the next message and hands it to the list: false
    // when none came.
    bool HandleNext()
    {
        for (int i = 0; i < 2000; ++i) {
            std::optional<TLoaderMessage> m;
            {
                std::lock_guard lock(QueueLock);
                if (!Queue.empty()) {
                    m = std::move(Queue.front());
                    Queue.erase(Queue.begin());
                }
            }
            if (m) {
                Kinds.push_back(m->Kind);
                View->ImageList()->WndProc(std::move(*m));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void Release()
    {
        {
            std::lock_guard lock(Gate);
            Released = true;
        }
        Changed.notify_all();
    }

    // Releases the decode and hands over every message until the loader idles.
    void Settle()
    {
        Release();
        for (;;) {
            ASSERT_TRUE(View->ImageList()->Loader().WaitIdle(std::chrono::seconds(30)));
            std::vector<TLoaderMessage> batch;
            {
                std::lock_guard lock(QueueLock);
                batch.swap(Queue);
            }
            if (batch.empty())
                return;
            for (TLoaderMessage& m : batch) {
                Kinds.push_back(m.Kind);
                View->ImageList()->WndProc(std::move(m));
            }
        }
    }

    void TearDown() override
    {
        Release();
        View.reset();
    }

    QTemporaryDir Dir;
    TLoadedPlugins Loaded;
    TPluginExtensions Extensions;
    TOption Options{QString(), QSize(1920, 1080)};
    std::unique_ptr<TPictureCanvas> Canvas;
    std::unique_ptr<TZorvinView> View;
    std::mutex QueueLock;
    std::vector<TLoaderMessage> Queue;
    std::vector<TLoaderMessage::TKind> Kinds;
    std::mutex Gate;
    std::condition_variable Changed;
    bool Released = false;
    int ImageChanges = 0;
};

TEST_F(PreviewView, ThePreviewAndThePictureLandInTheSamePlace)
{
    const struct {
        const char* Name;
        QSize Canvas;
        bool ActualSize;
        int Orientation;
        QRect Place;
    } cases[] = {
        {"fitted", {300, 300}, false, 1, {0, 50, 300, 200}},
        {"at actual size, larger than the view", {300, 300}, true, 1, {0, 0, 300, 300}},
        {"fitted, turned a quarter by the container", {300, 300}, false, 6, {50, 0, 200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = QString("o%1.heic").arg(c.Orientation);
        ASSERT_TRUE(Make(file, c.Orientation));
        Released = false;
        ImageChanges = 0;
        Open(file, c.Canvas, c.ActualSize);
        ASSERT_TRUE(HandleNext());
        ASSERT_EQ(Kinds.back(), TLoaderMessage::TKind::PreviewReady);
        EXPECT_TRUE(View->PreviewShown());
        EXPECT_EQ(Extent(Canvas->Canvas, Magenta), c.Place);
        EXPECT_EQ(ImageChanges, 0) << "the caption and commands wait for the picture";
        EXPECT_FALSE(View->HasImage());
        Settle();
        EXPECT_FALSE(View->PreviewShown());
        EXPECT_EQ(Extent(Canvas->Canvas, Green), c.Place);
        EXPECT_TRUE(Extent(Canvas->Canvas, Magenta).isEmpty());
        EXPECT_EQ(ImageChanges, 1);
        View.reset();
    }
}

TEST_F(PreviewView, APictureThatFailsAfterItsPreviewShowsTheFailure)
{
    ASSERT_TRUE(Make("whole.heic"));
    QFile whole(Dir.filePath("whole.heic"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray cut = CutPicture(whole.readAll());
    QFile out(Dir.filePath("cut.heic"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cut);
    out.close();
    Open("cut.heic", {300, 300}, false);
    ASSERT_TRUE(HandleNext());
    ASSERT_EQ(Kinds.back(), TLoaderMessage::TKind::PreviewReady);
    EXPECT_FALSE(Extent(Canvas->Canvas, Magenta).isEmpty());
    Settle();
    EXPECT_TRUE(Extent(Canvas->Canvas, Magenta).isEmpty()) << "the preview stayed as if it were the picture";
    EXPECT_FALSE(View->FailureMessage().isEmpty());
}

TEST_F(PreviewView, AHeicWithoutThumbnailShowsItsPictureAlone)
{
    QProcess p;
    p.setWorkingDirectory(Dir.path());
    p.start("heif-enc", {"green.png", "-o", "plain.heic"});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    Open("plain.heic", {300, 300}, false);
    Settle();
    EXPECT_EQ(std::count(Kinds.begin(), Kinds.end(), TLoaderMessage::TKind::PreviewReady), 0);
    EXPECT_EQ(Extent(Canvas->Canvas, Green), QRect(0, 50, 300, 200));
}

} // namespace
