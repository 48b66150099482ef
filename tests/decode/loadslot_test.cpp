/*
 * Tests LoadSlot, which picks a reader from the file's extension, fills the slot with what that
 * reader decodes, and passes on the decode parameters. A suite fixture writes the sample files
 * once into a shared temporary directory with ImageMagick's convert and TestFiles. Load then reads
 * one of them into a fresh slot. Some files hold bytes that do not match their extension, which
 * shows that the name, not the content, chooses the reader.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "decode/ColorTransform.h"
#include "decode/LoadSlot.h"

namespace {

// Files written by ImageMagick and Pillow once for the whole suite.
class LoadSlotTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Dir is a heap-allocated static so the files
    // outlive each test, and TearDownTestSuite deletes it. A failed ASSERT inside the lambda
    // returns only from the lambda, so the later convert calls still run.
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(Dir->isValid());
        auto convert = [](const QStringList& args) {
            QProcess process;
            process.start("convert", args);
            ASSERT_TRUE(process.waitForFinished(60000));
            ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        };
        convert({"-size", "40x30", "xc:red", "-type", "TrueColor", Path("red.bmp")});
        convert({"-size", "40x30", "xc:lime", Path("one.gif")});
        // Two frames make an animated GIF, which the cases expect as Animated with no Bitmap.
        convert({"-size", "8x8", "xc:red", "xc:blue", Path("two.gif")});
        // With a 400 x 200 screen the ratio is 5, so this file decodes at one quarter, 500 x 250.
        convert({"-size", "2000x1000", "xc:rgb(10,20,30)", "-quality", "90", Path("wide.jpg")});
        // Left half red, right half transparent: the background shows there.
        convert({"-size", "32x32", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 15,31",
                 Path("half.ico")});
        // Copies whose bytes do not match their extension: JPEG bytes named .bmp, GIF bytes named
        // .jpg, and JPEG bytes named .png, an extension the built-in readers do not take.
        TestFiles::Write(Path("wide-jpeg.bmp"), TestFiles::Read(Path("wide.jpg")));
        TestFiles::Write(Path("gif.jpg"), TestFiles::Read(Path("one.gif")));
        TestFiles::Write(Path("same.png"), TestFiles::Read(Path("wide.jpg")));

        // Stored 400 x 300 with orientation 6, the EXIF segment right after
        // the start marker as cameras write it.
        TestFiles::WriteCameraJpeg(Path("portrait.jpg"), 400, 300, 6);
    }

    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, since Dir is null outside them.
    static QString Path(const QString& name) { return Dir->filePath(name); }

    // A new slot per call, so no state from an earlier load is carried over.
    static TBufImage Load(const QString& name, const TDecodeParams& params = {})
    {
        TBufImage slot;
        LoadSlot(&slot, Path(name), params);
        return slot;
    }

    static QTemporaryDir* Dir;
};

QTemporaryDir* LoadSlotTest::Dir = nullptr;

TEST_F(LoadSlotTest, EachBuiltInTypeGoesToItsReader)
{
    struct Case {
        const char* Name;
        QSize Size;  // empty: no picture
        bool Animated;
    };
    const Case cases[] = {
        {"red.bmp", {40, 30}, false},
        {"one.gif", {40, 30}, false},
        {"two.gif", {}, true},
        {"wide.jpg", {2000, 1000}, false},
        {"half.ico", {32, 32}, false},
        // Misnamed files reach the reader of their name and give nothing.
        {"wide-jpeg.bmp", {}, false},
        {"gif.jpg", {}, false},
        {"missing.jpg", {}, false},
    };
    for (const Case& c : cases) {
        const TBufImage slot = Load(c.Name);
        EXPECT_TRUE(slot.Loaded) << c.Name;
        EXPECT_EQ(slot.Animated, c.Animated) << c.Name;
        // A null bitmap maps to QSize(), so it compares equal to the empty size of the cases that
        // expect no picture.
        EXPECT_EQ(slot.Bitmap.isNull() ? QSize() : slot.Bitmap.size(), c.Size) << c.Name;
    }
    EXPECT_EQ(Load("red.bmp").Bitmap.pixel(39, 29), qRgb(255, 0, 0));
}

TEST_F(LoadSlotTest, ParametersReachTheReaders)
{
    TDecodeParams params;
    params.ScreenSize = QSize(400, 200);  // r = 5: one quarter
    EXPECT_EQ(Load("wide.jpg", params).Bitmap.size(), QSize(500, 250));

    params.BackColor = 0x00FF0000;  // 0x00BBGGRR: blue
    const TBufImage icon = Load("half.ico", params);
    ASSERT_EQ(icon.Bitmap.size(), QSize(32, 32));
    EXPECT_EQ(icon.Bitmap.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(icon.Bitmap.pixel(30, 2), qRgb(0, 0, 255));

    params.AutoRotate = false;
    // Orientation 6 swaps width and height once AutoRotate is on. A 1920 x 1080 screen applies no
    // reduction to 400 x 300.
    EXPECT_EQ(Load("portrait.jpg", params).Bitmap.size(), QSize(400, 300));
    params.AutoRotate = true;
    params.ScreenSize = QSize(1920, 1080);
    EXPECT_EQ(Load("portrait.jpg", params).Bitmap.size(), QSize(300, 400));
}

// Every built-in reader converts untagged pictures (sRGB) into the monitor's
// colours when colour management is on, animation frames included.
TEST_F(LoadSlotTest, ColourManagementReachesEveryReader)
{
    const QByteArray adobe = TestFiles::Read("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    TDecodeParams managed;
    managed.ManageColor = true;
    managed.MonitorProfile = adobe;
    for (const char* name : {"red.bmp", "one.gif", "wide.jpg", "half.ico"}) {
        QImage expected = Load(name).Bitmap;
        // The expected picture is the unmanaged load converted with no source profile into the
        // monitor profile.
        ASSERT_TRUE(ConvertColors(expected, {}, adobe));
        const QImage got = Load(name, managed).Bitmap;
        // Both sides are converted to ARGB32, so only the pixels are compared, not the image
        // formats.
        EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << name;
        // The first pixel must differ from the unmanaged load, so equality above cannot come from
        // both sides being unconverted.
        EXPECT_NE(got.pixel(0, 0), Load(name).Bitmap.pixel(0, 0)) << name;
    }
    const TBufImage stored = Load("two.gif"), animated = Load("two.gif", managed);
    ASSERT_TRUE(stored.Animation && animated.Animation);
    for (int i = 0; i < 2; ++i) {
        QImage expected = stored.Animation->Frame(i);
        ConvertColors(expected, {}, adobe);
        EXPECT_EQ(animated.Animation->Frame(i), expected) << i;
    }
}

TEST_F(LoadSlotTest, UnknownNameLeavesTheSlotUntouched)
{
    TBufImage slot;
    slot.Bitmap = QImage(3, 3, QImage::Format_RGB32);
    slot.Bitmap.fill(Qt::green);
    slot.NotifyPending = true;
    // The names cover an extension no reader takes, no extension, a trailing dot, and a known
    // extension followed by another.
    for (const char* name : {"same.png", "picture", "picture.", "wide.jpg.txt"}) {
        LoadSlot(&slot, Path(name), TDecodeParams());
        EXPECT_FALSE(slot.Loaded) << name;
        EXPECT_TRUE(slot.NotifyPending) << name;
        EXPECT_EQ(slot.Bitmap.size(), QSize(3, 3)) << name;
    }
}

TEST_F(LoadSlotTest, PluginExtensionsWinOverBuiltInOnes)
{
    // The plug-in reader comes first; until the plug-in host exists it
    // decodes nothing, which shows that the built-in reader was not used.
    const TPluginExtensions plugins({".JPG", ".png"});
    TDecodeParams params;
    params.SusieExtensions = &plugins;
    for (const char* name : {"wide.jpg", "same.png"}) {
        const TBufImage slot = Load(name, params);
        EXPECT_TRUE(slot.Loaded) << name;
        EXPECT_TRUE(slot.Bitmap.isNull()) << name;
    }
    // An extension missing from the plug-in list still goes to its built-in reader.
    EXPECT_EQ(Load("red.bmp", params).Bitmap.size(), QSize(40, 30));
}

} // namespace
