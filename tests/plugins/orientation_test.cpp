// Every EXIF orientation, through the whole decode: JPEGs with the EXIF
// block first or after a JFIF segment, PNG eXIf and WebP EXIF (through our
// plug-ins), made by Pillow at test time and compared with ImageMagick's
// `convert -auto-orient` of the JPEG of the same orientation (ImageMagick 6
// reads no orientation from PNG or WebP, so the JPEG's is the reference of
// all four). Without OrientAll the classic rule holds: only the quarter
// turns of an EXIF block right after the start marker.

#include "PluginTest.h"

#include "decode/DecodePicture.h"
#include "shellops/FileProperties.h"

namespace {

enum class TContainer { JfifFirst, ExifFirst, Png, Webp, Jxl };

struct TContainerCase {
    const char* Name;
    TContainer Kind;
    const char* Extension;
    TPictureKind Reader;
};

const TContainerCase Containers[] = {
    {"JPEG, JFIF segment first", TContainer::JfifFirst, "jfif.jpg", TPictureKind::Jpeg},
    {"JPEG, EXIF segment first", TContainer::ExifFirst, "exif.jpg", TPictureKind::Jpeg},
    {"PNG eXIf", TContainer::Png, "png", TPictureKind::Plugin},
    {"WebP EXIF", TContainer::Webp, "webp", TPictureKind::Plugin},
    // cjxl's recompression of the JPEG carries the orientation in the
    // codestream, which libjxl applies: the picture is never turned twice.
    {"JPEG XL (the codec turns it)", TContainer::Jxl, "jxl", TPictureKind::Plugin},
};

// A 48 × 32 picture of four coloured quarters: each of the eight
// orientations gives another picture.
const char* const QuartersPicture = R"PY(
import sys
from PIL import Image
folder = sys.argv[1]
img = Image.new("RGB", (48, 32))
for x0, y0, c in ((0, 0, (220, 30, 30)), (24, 0, (30, 200, 30)), (0, 16, (30, 30, 220)), (24, 16, (230, 220, 40))):
    img.paste(c, (x0, y0, x0 + 24, y0 + 16))
)PY";

const char* const MakeFixtures = R"PY(
for o in range(1, 9):
    exif = Image.Exif()
    exif[0x0112] = o
    raw = exif.tobytes()
    base = f"{folder}/o{o}."
    img.save(base + "jfif.jpg", quality=95, exif=raw)
    data = open(base + "jfif.jpg", "rb").read()
    assert data[2:4] == b"\xff\xe0", "libjpeg wrote no JFIF segment first"
    app0 = 4 + int.from_bytes(data[4:6], "big")
    open(base + "exif.jpg", "wb").write(data[:2] + data[app0:])
    img.save(base + "png", exif=raw)
    img.save(base + "webp", lossless=True, exif=raw)
)PY";

// The colours at the centres of the four quarters of a picture of any of
// the two shapes, within JPEG's rounding.
bool SameQuarters(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const QRgb p = a.pixel(a.width() * fx / 4, a.height() * fy / 4);
        const QRgb q = b.pixel(b.width() * fx / 4, b.height() * fy / 4);
        if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
            || std::abs(qBlue(p) - qBlue(q)) > 24)
            return false;
    }
    return true;
}

class Orientation : public TPluginTest {
protected:
    void SetUp() override
    {
        TPluginTest::SetUp();
        ASSERT_TRUE(Run("/usr/bin/python3", {"-c", QString(QuartersPicture) + MakeFixtures, Dir.path()}));
        for (int o = 1; o <= 8; ++o) {
            const QString ref = QStringLiteral("ref%1.png").arg(o);
            ASSERT_TRUE(Run("convert", {QStringLiteral("o%1.exif.jpg").arg(o), "-auto-orient", "+repage", ref}));
            References[o] = QImage(File(ref)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(References[o].isNull());
            ASSERT_TRUE(Run("cjxl", {QStringLiteral("o%1.exif.jpg").arg(o), QStringLiteral("o%1.jxl").arg(o)}));
        }
    }

    TDecodeResult DecodeAs(const TContainerCase& c, int o, bool orientAll)
    {
        TDecodeParams params;
        params.AutoRotate = true;
        params.OrientAll = orientAll;
        params.Plugins = Plugins.get();
        return DecodeFile(File(QStringLiteral("o%1.%2").arg(o).arg(c.Extension)), c.Reader, params);
    }

    QImage References[9];
};

} // namespace

TEST_F(Orientation, EveryValueInEveryContainerMatchesConvert)
{
    for (const TContainerCase& c : Containers) {
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(std::string(c.Name) + ", orientation " + std::to_string(o));
            TDecodeResult result = DecodeAs(c, o, true);
            ASSERT_EQ(result.Status, TDecodeStatus::Ok);
            EXPECT_TRUE(SameQuarters(result.Picture, References[o]))
                << result.Picture.width() << "x" << result.Picture.height();
            EXPECT_EQ(result.AppliedOrientation, o);
            EXPECT_EQ(result.OrientedByCodec, c.Kind == TContainer::Jxl);
            // The slot keeps it for the properties window.
            TBufImage slot;
            StoreResult(std::move(result), slot);
            EXPECT_EQ(slot.AppliedOrientation, o);
        }
    }
}

// OrientAll off: a JPEG whose EXIF block follows a JFIF segment, a PNG and
// a WebP stay as stored; a JPEG with the block first turns for 6 and 8 only;
// JPEG XL is turned by its codec, as it always was.
TEST_F(Orientation, WithoutOrientAllOnlyTheClassicQuarterTurns)
{
    for (const TContainerCase& c : Containers) {
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(std::string(c.Name) + ", orientation " + std::to_string(o));
            const bool turns = c.Kind == TContainer::ExifFirst && (o == 6 || o == 8);
            const TDecodeResult result = DecodeAs(c, o, false);
            ASSERT_EQ(result.Status, TDecodeStatus::Ok);
            EXPECT_TRUE(SameQuarters(result.Picture, References[turns || c.Kind == TContainer::Jxl ? o : 1]));
            EXPECT_EQ(result.AppliedOrientation, turns ? o : 1);
        }
    }
}

// AutoRotate off leaves every picture as stored, OrientAll or not (but for
// JPEG XL, whose codec turns it).
TEST_F(Orientation, AutoRotateOffTurnsNothing)
{
    for (const TContainerCase& c : Containers) {
        if (c.Kind == TContainer::Jxl)
            continue;
        SCOPED_TRACE(c.Name);
        TDecodeParams params;
        params.OrientAll = true;
        params.Plugins = Plugins.get();
        const TDecodeResult result = DecodeFile(File(QStringLiteral("o7.%1").arg(c.Extension)), c.Reader, params);
        EXPECT_TRUE(SameQuarters(result.Picture, References[1]));
        EXPECT_EQ(result.AppliedOrientation, 1);
    }
}

// An animation's frames, made after its first picture, come turned as that
// picture, its canvas too.
TEST_F(Orientation, AnimationFramesTurnAsTheFirstPicture)
{
    const char* const makeAnimations = R"PY(
second = img.copy()
second.putpixel((0, 0), (0, 0, 0))  # two frames that differ
for o in (3, 6, 7):
    exif = Image.Exif()
    exif[0x0112] = o
    img.save(f"{folder}/anim{o}.webp", save_all=True, append_images=[second], duration=100, loop=0,
             lossless=True, exif=exif.tobytes())
)PY";
    ASSERT_TRUE(Run("/usr/bin/python3", {"-c", QString(QuartersPicture) + makeAnimations, Dir.path()}));
    for (int o : {3, 6, 7}) {
        SCOPED_TRACE(o);
        TDecodeParams params;
        params.AutoRotate = params.OrientAll = true;
        params.Plugins = Plugins.get();
        TDecodeResult result = DecodeFile(File(QStringLiteral("anim%1.webp").arg(o)), TPictureKind::Plugin, params);
        ASSERT_EQ(result.Status, TDecodeStatus::Ok);
        EXPECT_TRUE(SameQuarters(result.Picture, References[o]));
        ASSERT_TRUE(result.FramesLater);
        const std::unique_ptr<TGifAnimation> animation = result.FramesLater();
        ASSERT_TRUE(animation);
        ASSERT_EQ(animation->FrameCount(), 2);
        EXPECT_EQ(animation->CanvasSize, References[o].size());
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(SameQuarters(animation->Frame(i).convertToFormat(QImage::Format_RGB32), References[o])) << i;
    }
}

TEST(AppliedOrientationRows, NameWhatWasDone)
{
    const struct {
        int Orientation;
        bool ByCodec;
        QString Text;  // empty: no row
    } cases[] = {
        {1, false, ""},
        {0, false, ""},
        {9, false, ""},
        {2, false, "左右反転"},
        {3, false, "180°"},
        {4, false, "上下反転"},
        {5, false, "左右反転 + 270°"},
        {6, false, "90°"},
        {7, false, "左右反転 + 90°"},
        {8, false, "270°"},
        {6, true, "90° (デコーダーが適用)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Orientation);
        const QList<TPropertyRow> rows = AppliedOrientationRows(c.Orientation, c.ByCodec);
        if (c.Text.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].Label.toStdString(), "表示の向き");
        EXPECT_EQ(rows[0].Value.toStdString(), c.Text.toStdString());
    }
}
