// The colour profiles our plug-ins hand over with GetPictureProfile. The
// fixtures are tagged at test time by the formats' own tools with profiles of
// the system's colour data; what a plug-in returns is compared byte for byte
// where the format stores the profile as it is, and by the colours it
// describes (littleCMS) where the profile is made from coded colour.

#include "PluginTest.h"

#include <lcms2.h>

#include <array>

#include "decode/DecodePicture.h"

namespace {

const QString Colord = QStringLiteral("/usr/share/color/icc/colord/");

using TXyz = std::array<double, 3>;

struct TProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

TProfile Open(const QByteArray& icc)
{
    return TProfile(icc.isEmpty() ? cmsCreate_sRGBProfile()
                                  : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

// The PCS XYZ (D50) of an 8-bit RGB colour in the profile, relative
// colorimetric; gray profiles take the colour's green.
TXyz Xyz(const QByteArray& icc, QRgb rgb)
{
    const TProfile in = Open(icc), xyz(cmsCreateXYZProfile());
    TXyz out{-1, -1, -1};
    if (!in)
        return out;
    const bool gray = cmsGetColorSpace(in.get()) == cmsSigGrayData;
    cmsHTRANSFORM t = cmsCreateTransform(in.get(), gray ? TYPE_GRAY_8 : TYPE_RGB_8, xyz.get(), TYPE_XYZ_DBL,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!t)
        return out;
    const uint8_t pixel[3] = {uint8_t(gray ? qGreen(rgb) : qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb))};
    cmsCIEXYZ result;
    cmsDoTransform(t, pixel, &result, 1);
    cmsDeleteTransform(t);
    return {result.X, result.Y, result.Z};
}

// The picture's colours in sRGB, read as the profile says (empty: sRGB).
QImage InSrgb(const QImage& picture, const QByteArray& icc)
{
    QImage in = picture.convertToFormat(QImage::Format_RGB32);
    const TProfile from = Open(icc), to(cmsCreate_sRGBProfile());
    cmsHTRANSFORM t = from ? cmsCreateTransform(from.get(), TYPE_BGRA_8, to.get(), TYPE_BGRA_8,
                                                INTENT_RELATIVE_COLORIMETRIC, 0)
                           : nullptr;
    if (!t)
        return QImage();
    for (int y = 0; y < in.height(); ++y)
        cmsDoTransform(t, in.scanLine(y), in.scanLine(y), cmsUInt32Number(in.width()));
    cmsDeleteTransform(t);
    return in;
}

// Colours that tell profiles apart: the primaries, white, a mid gray.
const std::vector<QRgb> Probes = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),
                                  qRgb(128, 128, 128)};
const std::vector<QRgb> GrayProbes = {qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(40, 40, 40)};

// Known D50 colorants of the red primaries, from the published profiles.
constexpr TXyz DisplayP3Red{0.5151, 0.2412, -0.0011};
constexpr TXyz Bt2020Red{0.6734, 0.2790, -0.0019};

bool Near(const TXyz& a, const TXyz& b, double tolerance)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[size_t(i)] - b[size_t(i)]) > tolerance)
            return false;
    }
    return true;
}

class ProfileTest : public TPluginTest {
protected:
    // The plug-in of that file name ("png.spi").
    TInSPI* Plugin(const QString& name) const
    {
        for (int i = 0; i < Plugins->Count(); ++i) {
            if (Plugins->Items(i)->FileName().endsWith("/" + name))
                return dynamic_cast<TInSPI*>(Plugins->Items(i));
        }
        return nullptr;
    }

    // The plug-in's own answer: its result code and the block's bytes.
    int Ask(TInSPI& spi, const QByteArray& bytes, QByteArray& icc)
    {
        HLOCAL block = reinterpret_cast<HLOCAL>(1);
        const int result = spi.GetPictureProfile(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &block);
        icc.clear();
        if (result == SPI_SUCCESS) {
            icc = QByteArray(static_cast<const char*>(LocalLock(block)), qsizetype(LocalSize(block)));
            LocalUnlock(block);
            LocalFree(block);
        } else {
            EXPECT_EQ(block, nullptr);
        }
        return result;
    }
};

enum class TExpect {
    None,        // sRGB: SPI_NOT_SUPPORT
    Same,        // the bytes of the profile file
    SameColours, // a profile of the same colours as the file
    P3Red,       // coded Display P3 primaries, sRGB curve
    Bt2020Red,   // coded BT.2020 primaries, sRGB-like curve
    LinearGray,  // BT.709 primaries on a linear curve
};

struct TCase {
    const char* name;
    const char* plugin;
    std::vector<QStringList> commands;  // make out.<ext> from src.png
    const char* file;
    TExpect expect;
    QString profile;  // for Same and SameColours
};

} // namespace

TEST_F(ProfileTest, PluginsHandOverTheProfileOfTheirPixels)
{
    const QString adobe = Colord + "AdobeRGB1998.icc", prophoto = Colord + "ProPhotoRGB.icc",
                  swapped = Colord + "SwappedRedAndGreen.icc";
    const std::vector<TCase> cases = {
        {"png iCCP", "png.spi", {{"convert", "src.png", "-profile", adobe, "out.png"}}, "out.png", TExpect::Same, adobe},
        {"png untagged", "png.spi", {{"convert", "src.png", "PNG24:out.png"}}, "out.png", TExpect::None, {}},
        {"png gray with a gray profile", "png.spi",
         {{"convert", "src.png", "-colorspace", "gray", "-profile", "/usr/share/color/icc/Gray.icc",
           "-define", "png:color-type=0", "out.png"}},
         "out.png", TExpect::SameColours, "/usr/share/color/icc/Gray.icc"},
        {"webp ICCP", "webp.spi", {{"convert", "src.png", "-profile", prophoto, "out.webp"}}, "out.webp",
         TExpect::Same, prophoto},
        {"webp untagged", "webp.spi", {{"cwebp", "-quiet", "src.png", "-o", "out.webp"}}, "out.webp", TExpect::None, {}},
        {"tiff tag", "tiff.spi", {{"convert", "src.png", "-profile", swapped, "out.tif"}}, "out.tif", TExpect::Same,
         swapped},
        {"tiff untagged", "tiff.spi", {{"convert", "src.png", "out.tif"}}, "out.tif", TExpect::None, {}},
        {"tiff gray with a gray profile", "tiff.spi",
         {{"convert", "src.png", "-colorspace", "gray", "-profile", "/usr/share/color/icc/Gray.icc", "out.tif"}},
         "out.tif", TExpect::SameColours, "/usr/share/color/icc/Gray.icc"},
        // libtiff turns CMYK into RGB of its own, which no profile of the
        // file describes.
        {"tiff cmyk with an RGB profile", "tiff.spi",
         {{"convert", "src.png", "-colorspace", "cmyk", "-profile", adobe, "out.tif"}}, "out.tif", TExpect::None, {}},
        {"avif ICC", "heif.spi", {{"avifenc", "--icc", adobe, "src.png", "out.avif"}}, "out.avif", TExpect::Same, adobe},
        {"avif coded sRGB", "heif.spi", {{"avifenc", "--cicp", "1/13/6", "src.png", "out.avif"}}, "out.avif",
         TExpect::None, {}},
        {"avif coded Display P3", "heif.spi", {{"avifenc", "--cicp", "12/13/6", "src.png", "out.avif"}}, "out.avif",
         TExpect::P3Red, {}},
        {"avif coded BT.2020", "heif.spi", {{"avifenc", "--cicp", "9/14/9", "src.png", "out.avif"}}, "out.avif",
         TExpect::Bt2020Red, {}},
        {"avif coded linear BT.709", "heif.spi", {{"avifenc", "--cicp", "1/8/6", "src.png", "out.avif"}}, "out.avif",
         TExpect::LinearGray, {}},
        {"avif coded PQ is not described", "heif.spi", {{"avifenc", "--cicp", "9/16/9", "src.png", "out.avif"}},
         "out.avif", TExpect::None, {}},
        {"heic ICC from the source", "heif.spi",
         {{"convert", "src.png", "-profile", adobe, "a.png"}, {"heif-enc", "a.png", "-o", "out.heic"}}, "out.heic",
         TExpect::Same, adobe},
        {"heic untagged", "heif.spi", {{"heif-enc", "src.png", "-o", "out.heic"}}, "out.heic", TExpect::None, {}},
        {"jxl lossless keeps the source's colours", "jxl.spi",
         {{"convert", "src.png", "-profile", adobe, "a.png"}, {"cjxl", "-d", "0", "a.png", "out.jxl"}}, "out.jxl",
         TExpect::SameColours, adobe},
        {"jxl lossy from a tagged source delivers sRGB", "jxl.spi",
         {{"convert", "src.png", "-profile", adobe, "a.png"}, {"cjxl", "-d", "1", "a.png", "out.jxl"}}, "out.jxl",
         TExpect::None, {}},
        {"jxl untagged", "jxl.spi", {{"cjxl", "-d", "0", "src.png", "out.jxl"}}, "out.jxl", TExpect::None, {}},
        {"jxl lossy untagged", "jxl.spi", {{"cjxl", "-d", "1", "src.png", "out.jxl"}}, "out.jxl", TExpect::None, {}},
        // Coded linear colours: libjxl delivers them as they are.
        {"jxl lossy linear", "jxl.spi",
         {{"convert", "src.png", "-set", "gamma", "1.0", "a.png"}, {"cjxl", "-d", "1", "a.png", "out.jxl"}}, "out.jxl",
         TExpect::LinearGray, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
        if (!RunAll(c.commands))
            continue;
        const QByteArray bytes = Read(File(c.file));
        TInSPI* spi = Plugin(c.plugin);
        ASSERT_NE(spi, nullptr);
        QByteArray icc;
        const int result = Ask(*spi, bytes, icc);
        // The host passes on what the plug-in that decoded the picture says.
        QByteArray viaHost = "stale";
        EXPECT_FALSE(TSPIBitmap::Load(bytes, QString(), Plugins.get(), Back, &viaHost).isNull());
        EXPECT_EQ(viaHost, icc);
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
        switch (c.expect) {
        case TExpect::None:
            EXPECT_EQ(result, SPI_NOT_SUPPORT);
            break;
        case TExpect::Same:
            EXPECT_EQ(result, SPI_SUCCESS);
            EXPECT_EQ(icc, Read(c.profile));
            break;
        case TExpect::SameColours: {
            ASSERT_EQ(result, SPI_SUCCESS);
            // A gray profile describes R = G = B only.
            const bool gray = QString(c.name).contains("gray");
            for (QRgb probe : gray ? GrayProbes : Probes)
                EXPECT_TRUE(Near(Xyz(icc, probe), Xyz(Read(c.profile), probe), 0.002)) << std::hex << probe;
            break;
        }
        case TExpect::P3Red:
        case TExpect::Bt2020Red: {
            ASSERT_EQ(result, SPI_SUCCESS);
            const TXyz red = Xyz(icc, qRgb(255, 0, 0));
            EXPECT_TRUE(Near(red, c.expect == TExpect::P3Red ? DisplayP3Red : Bt2020Red, 0.002))
                << red[0] << " " << red[1] << " " << red[2];
            // The sRGB curve: mid gray is 21.6 % of white.
            EXPECT_NEAR(Xyz(icc, qRgb(128, 128, 128))[1], 0.2159, 0.002);
            break;
        }
        case TExpect::LinearGray:
            ASSERT_EQ(result, SPI_SUCCESS);
            EXPECT_NEAR(Xyz(icc, qRgb(128, 128, 128))[1], 128.0 / 255, 0.002);
            EXPECT_TRUE(Near(Xyz(icc, qRgb(255, 0, 0)), Xyz({}, qRgb(255, 0, 0)), 0.002));
            break;
        }
    }
}

namespace {

uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray BigEndian(uint32_t v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

} // namespace

// An sRGB chunk says sRGB whatever iCCP says beside it.
TEST_F(ProfileTest, PngSrgbChunkOutweighsIccp)
{
    ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
    ASSERT_TRUE(Run("convert", {"src.png", "-profile", Colord + "AdobeRGB1998.icc", "out.png"}));
    QByteArray png = Read(File("out.png"));
    const QByteArray type = QByteArray("sRGB") + char(0);  // perceptual
    // Right after IHDR (8 + 25 bytes), before iCCP and the pixels.
    png.insert(33, BigEndian(1) + type + BigEndian(Crc32(type)));
    QByteArray icc;
    EXPECT_EQ(Ask(*Plugin("png.spi"), png, icc), SPI_NOT_SUPPORT);
    EXPECT_FALSE(TSPIBitmap::Load(png, QString(), Plugins.get(), Back).isNull());
}

// The JPEG XL plug-in's pixels read through its profile show the colours
// that the reference decoder's output read through its own profile shows,
// lossless (the source's profile) and XYB-coded alike.
TEST_F(ProfileTest, JxlPixelsAgreeWithTheirProfile)
{
    const QString adobe = Colord + "AdobeRGB1998.icc";
    const struct {
        const char* name;
        QStringList tag;  // how the source is tagged
        const char* distance;
        int tolerance;
    } cases[] = {
        {"lossless", {"-profile", adobe}, "0", 1},
        {"xyb from a profile", {"-profile", adobe}, "1", 8},
        {"xyb from coded linear colours", {"-set", "gamma", "1.0"}, "1", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
        if (!RunAll({QStringList{"convert", "src.png"} + c.tag + QStringList{"a.png"},
                     {"cjxl", "-d", c.distance, "a.png", "out.jxl"},
                     {"djxl", "out.jxl", "ref.png"}}))
            continue;
        // The reference output's profile; none means sRGB.
        QFile::remove(File("ref.icc"));
        QProcess extract;
        extract.setWorkingDirectory(Dir.path());
        extract.start("convert", {"ref.png", "ref.icc"});
        extract.waitForFinished(60000);
        const QByteArray referenceIcc = Read(File("ref.icc"));

        const QByteArray bytes = Read(File("out.jxl"));
        QByteArray icc;
        const QImage picture = TSPIBitmap::Load(bytes, QString(), Plugins.get(), Back, &icc).copy();
        ASSERT_FALSE(picture.isNull());
        const QImage ours = InSrgb(picture, icc), theirs = InSrgb(Reference("ref.png"), referenceIcc);
        ASSERT_FALSE(ours.isNull());
        ASSERT_FALSE(theirs.isNull());
        EXPECT_LE(MaxDifference(ours, theirs), c.tolerance);
    }
}

// The decode result carries what the plug-in handed over.
TEST_F(ProfileTest, PluginDecodeResultCarriesTheSourceProfile)
{
    const QString prophoto = Colord + "ProPhotoRGB.icc";
    ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
    ASSERT_TRUE(Run("convert", {"src.png", "-profile", prophoto, "out.png"}));
    TDecodeParams params;
    params.Plugins = Plugins.get();
    const TDecodeResult result = DecodePicture(Read(File("out.png")), TPictureKind::Plugin, params);
    EXPECT_EQ(result.Status, TDecodeStatus::Ok);
    EXPECT_EQ(result.SourceProfile, Read(prophoto));
}

// With colour management on, every plug-in format's tagged picture comes out
// as littleCMS converts its stored pixels from the file's profile into the
// monitor's (sRGB here); untagged ones keep their pixels.
TEST_F(ProfileTest, ManagedPicturesOfEveryFormatShowTheLittleCmsColours)
{
    const QString adobe = Colord + "AdobeRGB1998.icc", swapped = Colord + "SwappedRedAndGreen.icc";
    const struct {
        const char* name;
        std::vector<QStringList> commands;  // make out.<ext> from src.png
        const char* file;
    } cases[] = {
        {"png", {{"convert", "src.png", "-profile", swapped, "out.png"}}, "out.png"},
        {"webp", {{"convert", "src.png", "-define", "webp:lossless=true", "-profile", swapped, "out.webp"}},
         "out.webp"},
        {"tiff", {{"convert", "src.png", "-profile", adobe, "out.tif"}}, "out.tif"},
        {"avif", {{"avifenc", "--icc", swapped, "src.png", "out.avif"}}, "out.avif"},
        {"avif coded Display P3", {{"avifenc", "--cicp", "12/13/6", "src.png", "out.avif"}}, "out.avif"},
        {"heic", {{"convert", "src.png", "-profile", swapped, "a.png"}, {"heif-enc", "a.png", "-o", "out.heic"}},
         "out.heic"},
        {"jxl", {{"convert", "src.png", "-profile", adobe, "a.png"}, {"cjxl", "-d", "0", "a.png", "out.jxl"}},
         "out.jxl"},
        {"png untagged", {{"convert", "src.png", "PNG24:out.png"}}, "out.png"},
    };
    TDecodeParams stored, managed;
    stored.Plugins = managed.Plugins = Plugins.get();
    managed.ManageColor = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
        if (!RunAll(c.commands))
            continue;
        const QByteArray bytes = Read(File(c.file));
        const TDecodeResult as = DecodePicture(bytes, TPictureKind::Plugin, stored);
        const TDecodeResult shown = DecodePicture(bytes, TPictureKind::Plugin, managed);
        ASSERT_EQ(shown.Status, TDecodeStatus::Ok);
        ASSERT_FALSE(as.Picture.isNull());
        const QImage expected = as.SourceProfile.isEmpty() ? as.Picture : InSrgb(as.Picture, as.SourceProfile);
        ASSERT_FALSE(expected.isNull());
        EXPECT_LE(MaxDifference(shown.Picture.convertToFormat(QImage::Format_RGB32),
                                expected.convertToFormat(QImage::Format_RGB32)), 1);
        // A swapped-channel profile shows plainly: the stored red is not what shows.
        if (QString(c.name) == "png")
            EXPECT_GT(MaxDifference(shown.Picture.convertToFormat(QImage::Format_RGB32),
                                    as.Picture.convertToFormat(QImage::Format_RGB32)), 100);
    }
}
