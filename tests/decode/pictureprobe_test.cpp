// The header probe: the decoded size of a picture before it is decoded.

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "decode/PictureProbe.h"

namespace {

TEST(PictureProbe, TheDecodedSizeFromTheHeaderAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    QImage(300, 200, QImage::Format_RGB32).save(folder + "a.png");
    QImage(64, 48, QImage::Format_RGB32).save(folder + "b.bmp");
    // At quality 50 the 4000 × 3000 JPEG stays small on disk; its expected size below is the
    // half-size decode.
    QImage(4000, 3000, QImage::Format_RGB32).save(folder + "big.jpg", "JPEG", 50);
    QImage(100, 80, QImage::Format_RGB32).save(folder + "small.jpg");
    {
        // Text under a .png name: the probe must judge the contents, not the extension, and report
        // -1.
        QFile text(folder + "notes.png");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    TDecodeParams params;
    params.ScreenSize = QSize(1920, 1080);
    // Each expected value is width × height × 4 bytes; -1 stands for a file that is unreadable or
    // absent.
    const struct {
        const char* Name;
        int64_t Bytes;
    } cases[] = {
        {"a.png", 300 * 200 * 4},
        {"b.bmp", 64 * 48 * 4},
        {"big.jpg", 2000 * 1500 * 4},  // decoded at half size for the screen
        {"small.jpg", 100 * 80 * 4},
        {"notes.png", -1},
        {"missing.png", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureProbe::DecodedBytes(folder + c.Name, params), c.Bytes) << c.Name;
}

} // namespace
