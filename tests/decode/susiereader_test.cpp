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
