#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <lcms2.h>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "decode/ColorProfile.h"
#include "decode/MonitorProfile.h"

namespace {

// An RGB profile of wide primaries (roughly Adobe RGB), told from sRGB by
// its bytes.
QByteArray WideRgb()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    const QByteArray bytes = ColorFixtures::SavedProfile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    return bytes;
}

QByteArray Srgb()
{
    return ColorFixtures::SavedProfile(cmsCreate_sRGBProfile());
}

QByteArray Gray()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const QByteArray bytes = ColorFixtures::SavedProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

class MonitorProfile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString File(const char* name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(QLatin1String(name));
        TestFiles::Write(path, bytes);
        return path;
    }

    QTemporaryDir Dir;
};

// The display's own profile is taken when it is a usable RGB profile; none,
// a broken one or one of another colour space is sRGB (empty).
TEST_F(MonitorProfile, TheDisplaysProfileWhenItIsUsable)
{
    const struct {
        const char* what;
        QByteArray display;
        bool kept;
    } cases[] = {
        {"none", QByteArray(), false},
        {"wide RGB", WideRgb(), true},
        {"sRGB", Srgb(), true},
        {"garbage", QByteArray("not an ICC profile at all, just text"), false},
        {"a profile cut short", WideRgb().left(200), false},
        {"grey", Gray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MonitorProfileInUse(QString(), c.display), c.kept ? c.display : QByteArray());
    }
}

// A file named in the settings stands for the display's profile whatever
// the display announces; when it cannot be used the monitor is sRGB, never
// the display's profile the user chose to override.
TEST_F(MonitorProfile, AFileNamedInTheSettingsWins)
{
    const QByteArray display = Srgb();
    const QByteArray wide = WideRgb();
    EXPECT_EQ(MonitorProfileInUse(File("wide.icc", wide), display), wide);

    QFile large(Dir.filePath(QStringLiteral("large.icc")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(16 * 1024 * 1024 + 1));  // sparse: costs no disk
    large.close();
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.icc")));

    const struct {
        const char* what;
        QString path;
    } unusable[] = {
        {"missing", Dir.filePath(QStringLiteral("missing.icc"))},
        {"garbage", File("garbage.icc", QByteArray(4096, 'x'))},
        {"grey", File("grey.icc", Gray())},
        {"empty", File("empty.icc", QByteArray())},
        {"larger than a profile may be", large.fileName()},
        {"a folder", Dir.filePath(QStringLiteral("folder.icc"))},
        {"a device that never ends", QStringLiteral("/dev/zero")},
    };
    for (const auto& c : unusable) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MonitorProfileInUse(c.path, display), QByteArray());
    }
}

} // namespace
