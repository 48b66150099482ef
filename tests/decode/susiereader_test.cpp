// The plug-in reader inside the reader choice, with our plug-ins from the
// build folder.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "decode/LocalMemory.h"
#include "decode/SPIs.h"
#include "decode/LoadSlot.h"

TEST(SusieReader, PluginFormatsReachTheSlotThroughTheReaderChoice)
{
    QTemporaryDir dir;
    TSPIs plugins;
    plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
    const TPluginExtensions extensions({".png", ".jpg"});
    TDecodeParams params;
    params.SusieExtensions = &extensions;
    params.Plugins = &plugins;
    params.BackColor = 0x00FF0000;  // 0x00BBGGRR: blue

    QImage half(20, 10, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            half.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(half.save(dir.filePath("half.png")));
    QImage red(5, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("red.bmp"), "BMP"));
    ASSERT_TRUE(red.save(dir.filePath("red.jpg"), "JPEG"));
    TestFiles::Write(dir.filePath("bmp-inside.png"), TestFiles::Read(dir.filePath("red.bmp")));
    TestFiles::Write(dir.filePath("broken.png"), TestFiles::Read(dir.filePath("half.png")).left(60));

    struct Case {
        const char* name;
        QSize size;  // empty: no picture
    } cases[] = {
        {"half.png", {20, 10}},
        {"bmp-inside.png", {5, 4}},  // the built-in bitmap decoder is tried after the plug-ins
        {"broken.png", {}},
        {"red.jpg", {}},             // declared by the list, but no plug-in reads JPEG
        {"missing.png", {}},
    };
    for (const Case& c : cases) {
        {
            TBufImage slot;
            LoadSlot(&slot, dir.filePath(c.name), params);
            EXPECT_TRUE(slot.Loaded) << c.name;
            EXPECT_EQ(slot.Bitmap.isNull() ? QSize() : slot.Bitmap.size(), c.size) << c.name;
        }
        EXPECT_EQ(LocalMemoryBlockCount(), 0u) << c.name;  // the plug-in's block went with the picture
    }
    TBufImage slot;
    LoadSlot(&slot, dir.filePath("half.png"), params);
    EXPECT_EQ(slot.Bitmap.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(slot.Bitmap.pixel(15, 2), qRgb(0, 0, 255));  // transparency shows the background
}

// A still picture from a plug-in is kept reduced for the screen by the
// JPEG decoder's scale (1/2, 1/4, 1/8), its full size named; asked for the
// full size, it comes whole. Single-pixel black and white squares average
// to gray, also in the cut-off blocks of an odd width or height.
TEST(SusieReader, LargePluginPicturesAreKeptReducedForTheScreen)
{
    QTemporaryDir dir;
    TSPIs plugins;
    plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
    const TPluginExtensions extensions({".png"});
    TDecodeParams params;
    params.SusieExtensions = &extensions;
    params.Plugins = &plugins;
    params.ScreenSize = QSize(100, 80);

    struct Case {
        QSize size;
        bool fullSize;
        int reduction;
        QSize shown;
    } cases[] = {
        {{431, 251}, false, 2, {216, 126}},  // 4.3 and 3.1 times the screen
        {{900, 700}, false, 8, {113, 88}},
        {{500, 330}, false, 4, {125, 83}},
        {{150, 100}, false, 1, {150, 100}},  // less than twice: whole
        {{431, 251}, true, 1, {431, 251}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 full %3").arg(c.size.width()).arg(c.size.height()).arg(c.fullSize).toStdString());
        QImage checks(c.size, QImage::Format_RGB32);
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        ASSERT_TRUE(checks.save(dir.filePath("checks.png")));
        params.FullSize = c.fullSize;
        TBufImage slot;
        LoadSlot(&slot, dir.filePath("checks.png"), params);
        ASSERT_EQ(slot.Bitmap.size(), c.shown);
        EXPECT_EQ(slot.Reduction, c.reduction);
        if (c.reduction == 1)
            continue;
        EXPECT_EQ(slot.ImageSize, c.size);
        const QImage& shown = slot.Bitmap;
        for (const QPoint p : {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
                               QPoint(shown.width() / 2, shown.height() / 2)}) {
            const int gray = qRed(shown.pixel(p));
            EXPECT_NEAR(gray, 128, 1) << p.x() << "," << p.y();
        }
    }
}
