// A JPEG decoded at a reduced scale, shown at its actual size or zoomed past
// it, through a real image list over real files: with FullResolution on the
// view swaps in its full-size decode where it stands; off, it keeps the
// reduced picture as always.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "GuiApp.h"
#include "decode/PluginExtensions.h"
#include "decode/SPIs.h"
#include "display/uZorvinView.h"
#include "settings/uOption.h"

namespace {

class TPictureCanvas : public IViewCanvas {
public:
    explicit TPictureCanvas(QSize size) : Canvas(size, QImage::Format_RGB32) {}
    QImage& Picture() override { return Canvas; }
    QImage Canvas;
};

// Black and white checks of one pixel, grey-scale: any reduced decode of it
// is a flat grey.
QImage Checkerboard(int w, int h)
{
    QImage p(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = ((x + y) & 1) ? 255 : 0;
    }
    return p;
}

class FullSizeView : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        ASSERT_TRUE(Dir.isValid());
        // 800 x 800 for a screen of 100 x 100: decoded at a quarter, 200 x 200.
        for (const char* name : {"a.jpg", "b.jpg"})
            ASSERT_TRUE(Checkerboard(800, 800).save(Dir.filePath(name), "JPEG", 100));
        ASSERT_TRUE(Checkerboard(800, 600).save(Dir.filePath("c.jpg"), "JPEG", 100));
    }

    void Open(bool fullResolution, const char* name = "a.jpg", int64_t budget = 0)
    {
        Options.FullResolution = fullResolution;
        Canvas = std::make_unique<TPictureCanvas>(QSize(300, 300));
        View = std::make_unique<TZorvinView>(Canvas.get());
        View->OnGetArea = [this](TZorvinView*, TViewArea& a) {
            a.Right = a.Bottom = 300;
            a.Width = a.Height = 301;
        };
        TDecodeParams params;
        params.ScreenSize = QSize(100, 100);
        params.Plugins = Plugins;
        params.SusieExtensions = Extensions;
        View->Init(&Options, params, [this](TLoaderMessage m) {
            std::lock_guard lock(QueueLock);
            Queue.push_back(std::move(m));
        });
        if (budget > 0)
            View->ImageList()->Loader().SetPrefetchBudget(budget);
        View->OpenPath(Dir.filePath(name), false);
        Settle();
        ASSERT_EQ(View->ImageWidth(), 200) << "decoded at a quarter";
    }

    // Hands the loader's messages to the list on this thread until it idles.
    void Settle()
    {
        for (;;) {
            ASSERT_TRUE(View->ImageList()->Loader().WaitIdle(std::chrono::seconds(20)));
            std::vector<TLoaderMessage> batch;
            {
                std::lock_guard lock(QueueLock);
                batch.swap(Queue);
            }
            if (batch.empty())
                return;
            for (TLoaderMessage& m : batch)
                View->ImageList()->WndProc(std::move(m));
        }
    }

    // Whether the centre of the canvas shows the checks (only black and
    // white pixels) rather than their grey blur.
    bool ShowsChecks() const
    {
        int black = 0, white = 0;
        for (int y = 140; y < 160; ++y) {
            for (int x = 140; x < 160; ++x) {
                const int v = qGray(Canvas->Canvas.pixel(x, y));
                black += v < 40;
                white += v > 215;
            }
        }
        return black + white == 400 && black > 100 && white > 100;
    }

    // The pictures the list's slots hold.
    int HeldPictures()
    {
        TImageLoader& loader = View->ImageList()->Loader();
        std::lock_guard lock(loader.ListLock());
        int n = 0;
        for (int i = 0; i < loader.CountLocked(); ++i)
            n += loader.SlotAtLocked(i)->Bitmap.isNull() ? 0 : 1;
        return n;
    }

    QTemporaryDir Dir;
    const TSPIs* Plugins = nullptr;
    const TPluginExtensions* Extensions = nullptr;
    TOption Options{QString(), QSize(1920, 1080)};
    std::unique_ptr<TPictureCanvas> Canvas;
    std::unique_ptr<TZorvinView> View;
    std::mutex QueueLock;
    std::vector<TLoaderMessage> Queue;
};

TEST_F(FullSizeView, ActualSizeShowsTheFullPicturesPixelsWhereTheViewStood)
{
    Open(true);
    View->SetActualSize(true);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 800);
    EXPECT_TRUE(ShowsChecks());
    // The 200 x 200 picture was centred: its centre stays at the centre.
    EXPECT_EQ(View->Scroll(), QPoint(250, 250));
    EXPECT_EQ(HeldPictures(), 3) << "the full picture replaced the reduced one; b and c beside it";

    // Stepping away frees it; back again, it comes at the reduced scale
    // first and then whole.
    View->StepNext();
    Settle();
    EXPECT_EQ(View->ImageWidth(), 800) << "b at actual size is asked for whole too";
    {
        TImageLoader& loader = View->ImageList()->Loader();
        std::lock_guard lock(loader.ListLock());
        EXPECT_EQ(loader.SlotAtLocked(0)->Bitmap.width(), 200) << "a decoded again at the reduced scale";
    }
}

// 2.6 MB hold the reduced window (three pictures of 160 kB) or the full
// picture (2.56 MB) alone: its neighbours give it their room.
TEST_F(FullSizeView, TheFullPictureStaysWithinThePrefetchBudget)
{
    Open(true, "b.jpg", 2'600'000);
    EXPECT_EQ(HeldPictures(), 3);
    View->SetActualSize(true);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 800);
    EXPECT_EQ(HeldPictures(), 1);
}

// A picture the user turned comes whole turned the same way.
TEST_F(FullSizeView, TheFullPictureKeepsTheUsersTurn)
{
    Open(true, "c.jpg");
    View->RotateCurrentRight();
    Settle();
    ASSERT_EQ(View->ImageWidth(), 150);
    View->SetActualSize(true);
    Settle();
    EXPECT_EQ(QSize(View->ImageWidth(), View->ImageHeight()), QSize(600, 800));
}

TEST_F(FullSizeView, AZoomPastTheReducedPicturesHundredIsReExpressedInFullPixels)
{
    Open(true);
    View->ZoomTo(100);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 200) << "100 % of the reduced picture asks nothing";
    View->ZoomTo(150);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 800);
    EXPECT_EQ(View->Zoom(), 38) << "150 % of a quarter: 37.5, ties to even";
    EXPECT_EQ(View->ScaledWidth(), 304);
}

TEST_F(FullSizeView, WithTheSettingOffActualSizeKeepsTheReducedPicture)
{
    Open(false);
    View->SetActualSize(true);
    Settle();
    View->ZoomTo(300);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 200);
    View->SetActualSize(true);
    EXPECT_FALSE(ShowsChecks());
}

// A plug-in's still picture is kept reduced for the screen too, but its
// actual size stays its full pixels with the setting off: only JPEGs keep
// their reduced decode there.
TEST_F(FullSizeView, APluginPictureShowsItsFullPixelsAtActualSizeWithTheSettingOff)
{
    TSPIs plugins;
    plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
    const TPluginExtensions extensions({".png"});
    Plugins = &plugins;
    Extensions = &extensions;
    ASSERT_TRUE(Checkerboard(800, 800).convertToFormat(QImage::Format_RGB32).save(Dir.filePath("p.png")));
    Open(false, "p.png");
    EXPECT_FALSE(ShowsChecks());
    View->SetActualSize(true);
    Settle();
    EXPECT_EQ(View->ImageWidth(), 800);
    EXPECT_TRUE(ShowsChecks());
    View.reset();  // the loader stops before the plug-ins go
}

} // namespace
