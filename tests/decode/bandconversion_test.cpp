#include <gtest/gtest.h>
#include <lcms2.h>

#include <QDir>
#include <QTemporaryDir>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "decode/ColorTransform.h"
#include "decode/DecodePicture.h"

using ColorFixtures::Profile;

namespace {

int Threads()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TDecodeParams Params(bool manage, const QByteArray& monitor = {})
{
    TDecodeParams params;
    params.ScreenSize = QSize(4000, 4000);  // no scaling at decode
    params.ManageColor = manage;
    params.MonitorProfile = monitor;
    return params;
}

// jpeg with icc in one APP2 segment after its first segment (the EXIF one of
// a camera file stays first).
QByteArray Tagged(const QByteArray& jpeg, const QByteArray& icc)
{
    const qsizetype first = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    const QByteArray data = QByteArray("ICC_PROFILE\0\1\1", 14) + icc;
    const int length = int(data.size()) + 2;
    return jpeg.left(first) + QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + data
         + jpeg.mid(first);
}

// An RGB profile whose colours littleCMS takes from lookup tables (gamma
// curves), so that conversion does not take the matrix/shaper path.
QByteArray TableProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* const curves[3] = {gamma, gamma, gamma};
    for (const cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigBToA0Tag}) {
        cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 3);
        cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, curves));
        cmsWriteTag(profile, tag, table);
        cmsPipelineFree(table);
    }
    cmsFreeToneCurve(gamma);
    return ColorFixtures::SavedProfile(profile);
}

// Every picture here is converted in bands on a second thread, however small.
class BandConversionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(Dir->isValid());
        ColorFixtures::WriteJpeg(Dir->filePath("plain.jpg"), ColorFixtures::Pattern(1600, 1200), {});
        TestFiles::WriteCameraJpeg(Dir->filePath("camera.jpg"), 320, 240, 6, true);
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    void SetUp() override { TColorTransform::SetSplitPixels(1); }
    void TearDown() override { TColorTransform::SetSplitPixels(qint64(1) << 20); }

    static QByteArray Bytes(const QString& name) { return TestFiles::Read(Dir->filePath(name)); }

    static QTemporaryDir* Dir;
};

QTemporaryDir* BandConversionTest::Dir = nullptr;

// The picture converted as its rows come is, byte for byte, the stored
// picture converted whole afterwards; turned by its EXIF orientation and
// with damaged data alike.
TEST_F(BandConversionTest, SameAsConvertingTheWholePicture)
{
    const QByteArray adobe = TestFiles::Read(Profile("AdobeRGB1998"));
    const QByteArray table = TableProfile();
    QByteArray damaged = Tagged(Bytes("plain.jpg"), adobe);
    damaged.replace(damaged.size() / 2, 400, QByteArray(400, '\0'));
    const struct {
        const char* Name;
        QByteArray Bytes, Source, Monitor;
    } cases[] = {
        {"matrix/shaper profiles", Tagged(Bytes("plain.jpg"), adobe), adobe, {}},
        {"profile with lookup tables", Tagged(Bytes("plain.jpg"), table), table, {}},
        {"untagged on an Adobe RGB monitor", Bytes("plain.jpg"), {}, adobe},
        {"turned by EXIF", Tagged(Bytes("camera.jpg"), adobe), adobe, {}},
        {"damaged data", damaged, adobe, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult stored = DecodePicture(c.Bytes, TPictureKind::Jpeg, Params(false));
        ASSERT_EQ(stored.Status, TDecodeStatus::Ok);
        QImage expected = stored.Picture;
        ASSERT_TRUE(ConvertColors(expected, c.Source, c.Monitor));
        const TDecodeResult managed = DecodePicture(c.Bytes, TPictureKind::Jpeg, Params(true, c.Monitor));
        ASSERT_EQ(managed.Status, TDecodeStatus::Ok);
        EXPECT_EQ(managed.SourceProfile, c.Source);
        EXPECT_EQ(managed.Orientation, stored.Orientation);
        EXPECT_NE(managed.Picture, stored.Picture) << "nothing was converted";
        EXPECT_EQ(managed.Picture, expected);
    }
}

// A file that ends early comes out as it would without conversion, its
// colours converted whole if it gives a picture at all, and the decode
// leaves no thread behind, whether it stopped before the first band or after
// several.
TEST_F(BandConversionTest, TruncatedFileLeavesNoThread)
{
    const QByteArray adobe = TestFiles::Read(Profile("AdobeRGB1998"));
    const QByteArray tagged = Tagged(Bytes("plain.jpg"), adobe);
    const int before = Threads();
    for (const double kept : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(kept);
        const QByteArray cut = tagged.left(qsizetype(double(tagged.size()) * kept));
        const TDecodeResult stored = DecodePicture(cut, TPictureKind::Jpeg, Params(false));
        const TDecodeResult managed = DecodePicture(cut, TPictureKind::Jpeg, Params(true));
        EXPECT_EQ(managed.Status, stored.Status);
        EXPECT_NE(managed.Status, TDecodeStatus::Ok);
        QImage expected = stored.Picture;
        ConvertColors(expected, adobe, {});
        EXPECT_EQ(managed.Picture, expected);
        EXPECT_EQ(Threads(), before);
    }
}

} // namespace
