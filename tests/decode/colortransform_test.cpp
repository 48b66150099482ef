#include <gtest/gtest.h>

#include <QFile>
#include <thread>
#include <vector>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "decode/ColorTransform.h"

using ColorFixtures::MaxChannelDifference;
using ColorFixtures::Profile;

namespace {

QByteArray Icc(const QString& name)
{
    return name.isEmpty() ? QByteArray() : TestFiles::Read(Profile(name));
}

QImage Converted(QImage picture, const QByteArray& source, const QByteArray& monitor)
{
    ConvertColors(picture, source, monitor);
    return picture;
}

struct TPair {
    const char* Source;   // colord profile name; empty: sRGB
    const char* Monitor;
};

class ColorTransformPairs : public ::testing::TestWithParam<TPair> {};

// Each pair as Pillow's ImageCms converts it, within rounding of the 8-bit
// pipeline.
TEST_P(ColorTransformPairs, MatchesPillowImageCms)
{
    const TPair pair = GetParam();
    const QImage pattern = ColorFixtures::Pattern(97, 61);
    const QString source = *pair.Source ? Profile(pair.Source) : QString();
    const QString monitor = *pair.Monitor ? Profile(pair.Monitor) : QString();
    const QImage reference = ColorFixtures::PillowConvert(pattern, source, monitor);
    const QImage ours = Converted(pattern, Icc(pair.Source), Icc(pair.Monitor));
    ASSERT_EQ(ours.format(), QImage::Format_RGB32);
    EXPECT_NE(MaxChannelDifference(ours, pattern), 0) << "nothing was converted";
    EXPECT_LE(MaxChannelDifference(ours, reference), 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ColorTransformPairs,
                         ::testing::Values(TPair{"AdobeRGB1998", ""}, TPair{"ProPhotoRGB", ""},
                                           TPair{"SwappedRedAndGreen", ""}, TPair{"", "AdobeRGB1998"},
                                           TPair{"ProPhotoRGB", "AdobeRGB1998"}));

// Whatever cannot be converted leaves the stored values alone.
TEST(ColorTransform, NothingToConvertKeepsThePixels)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    const QByteArray gray = TestFiles::Read("/usr/share/color/icc/Gray.icc");
    const struct {
        const char* Name;
        QByteArray Source, Monitor;
    } cases[] = {
        {"both sRGB", {}, {}},
        {"equal bytes", adobe, adobe},
        {"garbage profile", QByteArray(5000, 'x'), {}},
        {"truncated profile", adobe.left(adobe.size() / 2), {}},
        {"grey profile on an RGB picture", gray, {}},
        {"sRGB file profile on an sRGB monitor", TestFiles::Read("/usr/share/color/icc/sRGB.icc"), {}},
        {"another sRGB profile on an sRGB monitor", Icc("sRGB"), {}},
    };
    const QImage pattern = ColorFixtures::Pattern(40, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TColorTransform::Between(c.Source, c.Monitor), nullptr);
        QImage picture = pattern;
        EXPECT_FALSE(ConvertColors(picture, c.Source, c.Monitor));
        EXPECT_EQ(picture, pattern);
    }
}

// A monitor profile that cannot be read stands for sRGB: the picture's own
// profile is still honoured.
TEST(ColorTransform, UnreadableMonitorIsSrgb)
{
    const QImage pattern = ColorFixtures::Pattern(40, 30);
    EXPECT_EQ(Converted(pattern, Icc("AdobeRGB1998"), QByteArray("not a profile")),
              Converted(pattern, Icc("AdobeRGB1998"), {}));
}

// Alpha is kept exactly; the colours of translucent pixels are converted as
// if unpremultiplied (premultiplied pictures), or the colour values are the
// opaque conversion's (straight alpha).
TEST(ColorTransform, KeepsAlphaOfEitherKind)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    // Colours well inside both gamuts: near the boundary a step of one in
    // the stored value can move the converted one by tens.
    QImage straight(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            straight.setPixel(x, y, qRgba(110 + x, 120 + y, 150 - x / 2, (x * 8) % 256));
    const QImage opaque = Converted(straight.convertToFormat(QImage::Format_RGB32), adobe, {});

    const QImage straightOut = Converted(straight, adobe, {});
    ASSERT_EQ(straightOut.format(), QImage::Format_ARGB32);
    EXPECT_EQ(straightOut.convertToFormat(QImage::Format_RGB32), opaque);

    // A premultiplied picture gets the colours its straight-alpha values
    // get (premultiplied again), give or take the rounding of the two forms;
    // wrong alpha handling is off by tens.
    const QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage premultipliedOut = Converted(premultiplied, adobe, {});
    ASSERT_EQ(premultipliedOut.format(), QImage::Format_ARGB32_Premultiplied);
    const QImage expected = Converted(premultiplied.convertToFormat(QImage::Format_ARGB32), adobe, {})
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb got = premultipliedOut.pixel(x, y), want = expected.pixel(x, y);
            ASSERT_EQ(qAlpha(got), qAlpha(premultiplied.pixel(x, y))) << x << "," << y;
            ASSERT_LE(std::abs(qRed(got) - qRed(want)), 3) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(got) - qGreen(want)), 3) << x << "," << y;
            ASSERT_LE(std::abs(qBlue(got) - qBlue(want)), 3) << x << "," << y;
        }
}

// Other formats come out as a 32-bit picture, or a palette with its table
// converted.
TEST(ColorTransform, ConvertsOtherFormats)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    const QImage pattern = ColorFixtures::Pattern(40, 30);
    const QImage expected = Converted(pattern, adobe, {});

    const QImage rgb888 = Converted(pattern.convertToFormat(QImage::Format_RGB888), adobe, {});
    EXPECT_EQ(rgb888.format(), QImage::Format_RGB32);
    EXPECT_EQ(rgb888, expected);

    const QImage indexed = pattern.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QImage indexedOut = Converted(indexed, adobe, {});
    EXPECT_EQ(indexedOut.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexedOut.convertToFormat(QImage::Format_RGB32),
              Converted(indexed.convertToFormat(QImage::Format_RGB32), adobe, {}));
}

// The loader, the head start and the thumbnails convert at once through the
// shared cache: every thread gets the same pixels, and a picture whose rows
// are shared between two threads comes out as one converted on one.
TEST(ColorTransform, SameResultFromManyThreads)
{
    const QByteArray profiles[] = {Icc("AdobeRGB1998"), Icc("ProPhotoRGB"), Icc("SwappedRedAndGreen")};
    const QImage pattern = ColorFixtures::Pattern(300, 200);
    TColorTransform::SetSplitPixels(0);
    std::vector<QImage> expected;
    for (const QByteArray& icc : profiles)
        expected.push_back(Converted(pattern, icc, {}));

    TColorTransform::SetSplitPixels(1000);  // every picture here is split
    std::vector<QImage> results(12);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = Converted(pattern, profiles[i % 3], {}); });
    for (auto& thread : threads)
        thread.join();
    TColorTransform::SetSplitPixels(int64_t(1) << 20);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], expected[i % 3]) << i;
    EXPECT_EQ(TColorTransform::Between(profiles[0], {}), TColorTransform::Between(profiles[0], {}));
}

} // namespace
