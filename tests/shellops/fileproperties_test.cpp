#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <lcms2.h>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "shellops/FileProperties.h"

namespace {

QString Value(const QList<TPropertyRow>& rows, const char* label)
{
    for (const TPropertyRow& row : rows) {
        if (row.Label == QString::fromUtf8(label))
            return row.Value;
    }
    return QStringLiteral("<none>");
}

TEST(FileProperties, PlainFileFacts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("写真.bmp");
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "BMP"));
    const QList<TPropertyRow> rows = ReadFileProperties(path);
    EXPECT_EQ(Value(rows, "名前"), "写真.bmp");
    EXPECT_EQ(Value(rows, "フォルダ"), dir.path());
    // The expected size is a 54-byte header plus 300 x 200 x 3 = 180,000 bytes of pixels, three
    // bytes a pixel, shown with a thousands separator.
    EXPECT_EQ(Value(rows, "サイズ"), "180,054 バイト");
    EXPECT_EQ(Value(rows, "画像サイズ"), "300 x 200");
    EXPECT_EQ(Value(rows, "形式"), "BMP");
    EXPECT_EQ(Value(rows, "カメラ"), "<none>");  // no EXIF, no EXIF rows
}

// A camera's JPEG written by Pillow, its JFIF segment taken out so that the
// EXIF segment follows the start marker as in a camera's file.
TEST(FileProperties, ExifFieldsOfAPhotograph)
{
    QTemporaryDir dir;
    const QString written = dir.filePath("pillow.jpg");
    const char* script = R"(
import sys
from PIL import Image
from PIL.TiffImagePlugin import IFDRational as R
im = Image.new('RGB', (64, 48), (20, 120, 200))
ex = Image.Exif()
ex[0x010F] = 'Canon'
ex[0x0110] = 'Canon EOS 5D'
ex[0x0112] = 6
ex[0x8769] = {0x829A: R(1, 250), 0x829D: R(28, 10), 0x8827: 400, 0x920A: R(50, 1),
              0x9003: '2024:05:06 07:08:09', 0xA434: 'EF50mm f/1.8'}
im.save(sys.argv[1], 'JPEG', exif=ex.tobytes())
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, written});
    ASSERT_TRUE(python.waitForFinished(60000));
    // A failing script, such as one without the Pillow module, exits non-zero; that skips the test
    // instead of failing it.
    if (python.exitCode() != 0)
        GTEST_SKIP() << "Pillow is not available: " << python.readAllStandardError().toStdString();
    const QByteArray bytes = TestFiles::Read(written);
    // The two-byte start marker comes first, then the JFIF segment's marker at offsets 2 and 3 and
    // its big-endian length at 4 and 5. The length counts its own two bytes but not the marker.
    // Keeping bytes 0 and 1 and resuming at 4 + length drops the whole segment: a length of 16
    // resumes at offset 20.
    const int app0Length = (uint8_t(bytes[4]) << 8) | uint8_t(bytes[5]);
    const QString path = dir.filePath("camera.jpg");
    TestFiles::Write(path, bytes.left(2) + bytes.mid(4 + app0Length));

    const QList<TPropertyRow> rows = ReadFileProperties(path);
    EXPECT_EQ(Value(rows, "画像サイズ"), "64 x 48");
    EXPECT_EQ(Value(rows, "形式"), "JPEG");
    EXPECT_EQ(Value(rows, "カメラ"), "Canon EOS 5D");
    EXPECT_EQ(Value(rows, "レンズ"), "EF50mm f/1.8");
    // The rationals in the script come back formatted: 1/250 as a fraction of a second, 28/10 as
    // f/2.8 and 50/1 as 50 mm.
    EXPECT_EQ(Value(rows, "露出時間"), "1/250 秒");
    EXPECT_EQ(Value(rows, "絞り値"), "f/2.8");
    EXPECT_EQ(Value(rows, "ISO感度"), "400");
    EXPECT_EQ(Value(rows, "焦点距離"), "50 mm");
    EXPECT_EQ(Value(rows, "撮影日時"), "2024:05:06 07:08:09");
    EXPECT_EQ(Value(rows, "向き"), "6 (右に90度回転)");
}

TEST(FileProperties, AVanishedFileKeepsItsNameAndFolder)
{
    // The path does not exist, yet name and folder are still split from it; the size row is left
    // out.
    const QList<TPropertyRow> rows = ReadFileProperties("/nonexistent/folder/x.jpg");
    EXPECT_EQ(Value(rows, "名前"), "x.jpg");
    EXPECT_EQ(Value(rows, "フォルダ"), "/nonexistent/folder");
    EXPECT_EQ(Value(rows, "サイズ"), "<none>");
}

// A profile made by littleCMS under the description given (none: nameless).
QByteArray Profile(cmsHPROFILE profile, const char* description)
{
    // With a description, an English (US) text becomes the profile's description tag. With none,
    // the tag is written as null, which littleCMS takes as removing it, so the profile has no
    // name.
    if (description) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", description);
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    } else {
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
    }
    return ColorFixtures::SavedProfile(profile);
}

QByteArray Grey(const char* description)
{
    // A grey profile has one channel, which is why it cannot serve the colour picture it is paired
    // with below.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const QByteArray bytes = Profile(cmsCreateGrayProfile(cmsD50_xyY(), gamma), description);
    cmsFreeToneCurve(gamma);
    return bytes;
}

// The colour rows name the picture's profile (sRGB when it carried none,
// and one it cannot use shown as sRGB) and the monitor's profile it was
// converted into, or that colours are not managed.
TEST(FileProperties, ColourProfilesOfThePictureAndTheMonitor)
{
    const QByteArray wide = Profile(cmsCreate_sRGBProfile(), "Wide Gamut Test");
    const QByteArray screen = Profile(cmsCreate_sRGBProfile(), "Office Monitor");
    const QByteArray nameless = Profile(cmsCreate_sRGBProfile(), nullptr);
    const struct {
        const char* what;
        std::optional<QByteArray> picture;
        QByteArray monitor;
        bool managed;
        const char* pictureRow;
        const char* monitorRow;
    } cases[] = {
        {"neither has one", QByteArray(), QByteArray(), true, "sRGB (埋め込みなし)", "sRGB"},
        {"both named", wide, screen, true, "Wide Gamut Test", "Office Monitor"},
        {"nameless", nameless, nameless, true, "(名前のないプロファイル)", "(名前のないプロファイル)"},
        {"garbage in the file", QByteArray(300, 'x'), screen, true,
         "(名前のないプロファイル) (使えないため sRGB として表示)", "Office Monitor"},
        {"a grey profile on a colour picture", Grey("Dot Gain 20%"), screen, true,
         "Dot Gain 20% (使えないため sRGB として表示)", "Office Monitor"},
        {"unmanaged", wide, screen, false, "Wide Gamut Test", "カラーマネジメントなし (保存された値のまま表示)"},
        {"not decoded yet", std::nullopt, screen, true, "<none>", "Office Monitor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty picture array means the file carried no profile. nullopt leaves the picture row
        // out. managed false replaces only the monitor row.
        const QList<TPropertyRow> rows = ColorProfileRows(c.picture, c.monitor, c.managed);
        EXPECT_EQ(Value(rows, "カラープロファイル"), QString::fromUtf8(c.pictureRow));
        EXPECT_EQ(Value(rows, "モニターのプロファイル"), QString::fromUtf8(c.monitorRow));
    }
}

} // namespace
