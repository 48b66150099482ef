// The start file's head-start decode: handed to the loader once, and only
// for the file and the decode settings it was made with.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "decode/HeadStartDecode.h"

namespace {

// Each test gets a fresh temporary directory holding a 2000 × 1000 solid blue JPEG written by
// ImageMagick's convert, which must be on the PATH.
class HeadStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QProcess convert;
        // Quality 95 keeps the decoded blue close enough to 255 for the blue of at least 250
        // checked later.
        convert.start("convert", {"-size", "2000x1000", "xc:rgb(0,0,255)", "-quality", "95", Path("wide.jpg")});
        // A run longer than 60 s fails the fixture, just as a non-zero exit code does.
        ASSERT_TRUE(convert.waitForFinished(60000));
        ASSERT_EQ(convert.exitCode(), 0);
        Params.ScreenSize = QSize(800, 400);  // the decoder halves the picture
    }

    // Builds an absolute name inside the temporary directory whether or not the file exists;
    // "other.jpg" is never created.
    QString Path(const QString& name) const { return QDir(Dir.path()).absoluteFilePath(name); }

    QTemporaryDir Dir;
    TDecodeParams Params;
};

TEST_F(HeadStart, TheLoaderTakesThePictureOnceForTheSameFileAndSettings)
{
    THeadStartDecode head(Path("wide.jpg"), Params);
    ASSERT_TRUE(head.Started());
    TBufImage slot;
    ASSERT_TRUE(head.Take(Path("wide.jpg"), Params, &slot));
    EXPECT_TRUE(slot.Loaded);
    // 1000 × 500 is the 2000 × 1000 source halved for the 800 × 400 screen.
    EXPECT_EQ(slot.Bitmap.size(), QSize(1000, 500));
    EXPECT_GE(QColor(slot.Bitmap.pixel(500, 250)).blue(), 250);
    TBufImage again;
    // The second Take returns false and leaves its slot unloaded.
    EXPECT_FALSE(head.Take(Path("wide.jpg"), Params, &again)) << "one picture, handed over once";
    EXPECT_FALSE(again.Loaded);
}

TEST_F(HeadStart, AnyOtherRequestEndsItWithoutHandingOverThePicture)
{
    const TPluginExtensions plugins({".jpg"});
    struct Case {
        const char* Title;
        QString Path;
        std::function<void(TDecodeParams&)> Change;
    };
    // Each case differs from the head start in one thing only, either the file or one decode
    // setting.
    const Case cases[] = {
        {"another file first", Path("other.jpg"), [](TDecodeParams&) {}},
        {"another screen", Path("wide.jpg"), [](TDecodeParams& p) { p.ScreenSize = QSize(1920, 1080); }},
        {"auto-rotation switched", Path("wide.jpg"), [](TDecodeParams& p) { p.AutoRotate = !p.AutoRotate; }},
        {"another background", Path("wide.jpg"), [](TDecodeParams& p) { p.BackColor = 0x123456; }},
        {"a plug-in took the type over", Path("wide.jpg"), [&](TDecodeParams& p) { p.SusieExtensions = &plugins; }},
        {"colour management switched", Path("wide.jpg"), [](TDecodeParams& p) { p.ManageColor = !p.ManageColor; }},
        // The window sits on another monitor than the one the head start
        // read, or a colour tool set a new profile meanwhile.
        {"another monitor profile", Path("wide.jpg"), [](TDecodeParams& p) { p.MonitorProfile = "icc"; }},
    };
    for (const Case& c : cases) {
        // A new head start for each case, because any request ends the one before it.
        THeadStartDecode head(Path("wide.jpg"), Params);
        // The change goes to a copy, so the fixture's Params stay the settings the head start was
        // made with.
        TDecodeParams asked = Params;
        c.Change(asked);
        TBufImage slot;
        EXPECT_FALSE(head.Take(c.Path, asked, &slot)) << c.Title;
        EXPECT_FALSE(slot.Loaded) << c.Title;
        EXPECT_FALSE(head.Take(Path("wide.jpg"), Params, &slot)) << c.Title << ": the first request ends it";
    }
}

TEST_F(HeadStart, OnlyPlainFilesOfBuiltInTypesStartIt)
{
    // picture.png holds JPEG bytes, so it is refused by its extension, not its content.
    TestFiles::Write(Path("picture.png"), TestFiles::Read(Path("wide.jpg")));
    // A directory with a built-in extension is still not a plain file.
    QDir().mkpath(Path("folder.jpg"));
    for (const QString& path : {QString(), Path("missing.jpg"), Path("picture.png"), Path("folder.jpg")}) {
        THeadStartDecode head(path, Params);
        EXPECT_FALSE(head.Started()) << path.toStdString();
        TBufImage slot;
        EXPECT_FALSE(head.Take(path, Params, &slot)) << path.toStdString();
    }
}

} // namespace
