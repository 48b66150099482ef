/*
 * Tests how DecodePicture reports the end of a decode for JPEG, BMP, GIF, ICO and plug-in kinds,
 * given whole, cut, patched, mislabelled and over-limit input. It also checks that an animation
 * carries its frames, that a TooLarge refusal still reports the header size, and that the
 * orientation comes from the decoded bytes. DecodeFile's handling of missing and unreadable files
 * is covered, as is LoadSlot, which keeps the status in a TBufImage. The fixture runs
 * ImageMagick's convert once to write small files, and helpers derive the damaged variants from
 * them in memory.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <sys/stat.h>

#include "TestFiles.h"
#include "decode/DecodePicture.h"
#include "decode/LoadSlot.h"

namespace {

// Small files written by ImageMagick and Pillow once for the whole suite; the
// damaged ones are cut or patched from them in memory.
class DecodePictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(Dir->isValid());
        // An ASSERT inside the lambda returns only from the lambda, so a failed convert is
        // recorded as fatal while setup goes on; each run may take up to 60 seconds.
        auto convert = [](const QStringList& args) {
            QProcess process;
            process.start("convert", args);
            ASSERT_TRUE(process.waitForFinished(60000));
            ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        };
        // Noise, so that half of the file ends inside the scan data.
        convert({"-size", "64x48", "xc:", "+noise", "Random", "-quality", "90", Path("noise.jpg")});
        convert({"-size", "40x30", "xc:red", "-type", "TrueColor", Path("red.bmp")});
        convert({"-size", "40x30", "xc:lime", Path("one.gif")});
        // Two 8x8 frames, red then blue, make an animated GIF.
        convert({"-size", "8x8", "xc:red", "xc:blue", Path("two.gif")});
        convert({"-size", "32x32", "xc:red", Path("red.ico")});
        // Orientation 6, the EXIF segment right after the start marker as
        // cameras write it.
        TestFiles::WriteCameraJpeg(Path("portrait.jpg"), 40, 30, 6);
    }

    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }

    static QString Path(const QString& name) { return Dir->filePath(name); }
    static QByteArray Bytes(const QString& name) { return TestFiles::Read(Path(name)); }

    static QTemporaryDir* Dir;
};

QTemporaryDir* DecodePictureTest::Dir = nullptr;

// A JPEG whose frame header promises sides of 65500 pixels.
QByteArray HugeJpeg(QByteArray jpeg)
{
    // Finds the first baseline frame header and returns empty bytes if there is none. The marker
    // and length take 4 bytes and the precision 1, so offsets 5 and 7 hold the height and width.
    // 0xFFDC is 65500.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QByteArray();
    for (int i : {5, 7}) {
        jpeg[sof + i] = char(0xFF);
        jpeg[sof + i + 1] = char(0xDC);
    }
    return jpeg;
}

// The size of a GIF's global colour table (after the 13 bytes of header and
// logical screen descriptor).
int GlobalTableBytes(const QByteArray& gif)
{
    const uint8_t flags = uint8_t(gif[10]);
    // Bit 7 says a global table is present, and the low three bits N give 2^(N+1) entries of 3
    // bytes; for example N = 7 gives 3 << 8 = 768 bytes.
    return flags & 0x80 ? 3 << ((flags & 7) + 1) : 0;
}

// Where a BMP's pixels start (bfOffBits).
qsizetype BitsOffset(const QByteArray& bmp)
{
    // bfOffBits is the little-endian 32-bit field at byte 10 of the file header.
    return qFromLittleEndian<quint32>(bmp.constData() + 10);
}

QByteArray Cut(const QByteArray& bytes, double part)
{
    // The size is truncated toward zero, so 0.5 of an odd size drops the middle byte.
    return bytes.left(qsizetype(bytes.size() * part));
}

TEST_F(DecodePictureTest, EachKindTellsHowItsDecodeEnded)
{
    const QByteArray jpeg = Bytes("noise.jpg");
    const QByteArray bmp = Bytes("red.bmp");
    const QByteArray gif = Bytes("one.gif");
    const QByteArray ico = Bytes("red.ico");
    TDecodeParams noScreen;
    // With no screen size nothing is scaled, so the 65500-pixel header is judged at its full size.
    noScreen.ScreenSize = QSize();  // full size: the huge header is not scaled down
    TDecodeLimits smallCanvas;
    // 100 pixels is far below the 40x30 = 1200-pixel canvas of one.gif.
    smallCanvas.Gif.MaxCanvasPixels = 100;
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        TPictureKind Kind;
        TDecodeStatus Status;
        QSize Size;  // of the picture, when one is given (Ok and still, or truncated)
        TDecodeParams Params = {};
        TDecodeLimits Limits = {};
    };
    // Cases with an invalid Size expect a null picture. Six bytes past the bits offset is less
    // than one 40-pixel row. The header and global table followed by the trailer ';' give a GIF
    // with no frame. 22 bytes is the 6-byte ICO header plus one 16-byte directory entry.
    const TCase cases[] = {
        {"jpeg", jpeg, TPictureKind::Jpeg, TDecodeStatus::Ok, QSize(64, 48)},
        {"jpeg cut in half", Cut(jpeg, 0.5), TPictureKind::Jpeg, TDecodeStatus::Truncated, QSize(64, 48)},
        {"jpeg marker then noise", QByteArray("\xFF\xD8", 2) + QByteArray(200, 'x'), TPictureKind::Jpeg,
         TDecodeStatus::Corrupt, {}},
        {"gif named .jpg", gif, TPictureKind::Jpeg, TDecodeStatus::NotThisFormat, {}},
        {"jpeg of 65500 x 65500", HugeJpeg(jpeg), TPictureKind::Jpeg, TDecodeStatus::TooLarge, {}, noScreen},
        {"bmp", bmp, TPictureKind::Bmp, TDecodeStatus::Ok, QSize(40, 30)},
        {"bmp cut in half", Cut(bmp, 0.5), TPictureKind::Bmp, TDecodeStatus::Truncated, QSize(40, 30)},
        {"bmp without a row of pixels", bmp.left(BitsOffset(bmp) + 6), TPictureKind::Bmp, TDecodeStatus::Truncated, {}},
        {"bmp header cut", bmp.left(30), TPictureKind::Bmp, TDecodeStatus::Corrupt, {}},
        {"jpeg named .bmp", jpeg, TPictureKind::Bmp, TDecodeStatus::NotThisFormat, {}},
        {"gif", gif, TPictureKind::Gif, TDecodeStatus::Ok, QSize(40, 30)},
        {"gif header only", gif.left(6), TPictureKind::Gif, TDecodeStatus::Corrupt, {}},
        {"gif of no frame", gif.left(13 + GlobalTableBytes(gif)) + ';', TPictureKind::Gif,
         TDecodeStatus::Corrupt, {}},
        {"gif over the canvas limit", gif, TPictureKind::Gif, TDecodeStatus::TooLarge, {}, {}, smallCanvas},
        {"bmp named .gif", bmp, TPictureKind::Gif, TDecodeStatus::NotThisFormat, {}},
        {"ico", ico, TPictureKind::Ico, TDecodeStatus::Ok, QSize(32, 32)},
        {"ico directory only", ico.left(22), TPictureKind::Ico, TDecodeStatus::Corrupt, {}},
        {"jpeg named .ico", jpeg, TPictureKind::Ico, TDecodeStatus::NotThisFormat, {}},
        {"no plug-ins loaded", jpeg, TPictureKind::Plugin, TDecodeStatus::NotThisFormat, {}},
        {"nothing", QByteArray(), TPictureKind::Jpeg, TDecodeStatus::NotThisFormat, {}},
    };
    for (const TCase& c : cases) {
        // Only NotThisFormat cases may have empty bytes, which catches a helper such as HugeJpeg
        // that found nothing to patch.
        ASSERT_FALSE(c.Bytes.isEmpty() && c.Status != TDecodeStatus::NotThisFormat) << c.Name;
        const TDecodeResult result = DecodePicture(c.Bytes, c.Kind, c.Params, c.Limits);
        EXPECT_EQ(result.Status, c.Status) << c.Name << ": " << StatusName(result.Status);
        if (c.Size.isValid())
            EXPECT_EQ(result.Picture.size(), c.Size) << c.Name;
        else
            EXPECT_TRUE(result.Picture.isNull()) << c.Name;
        // No case here is animated, not even the one-frame GIF.
        EXPECT_FALSE(result.Animated) << c.Name;
    }
}

// The animation's frames are decoded with the same bytes, once.
TEST_F(DecodePictureTest, AnAnimationComesWithItsFrames)
{
    const TDecodeResult result = DecodePicture(Bytes("two.gif"), TPictureKind::Gif, {});
    EXPECT_EQ(result.Status, TDecodeStatus::Ok);
    EXPECT_TRUE(result.Animated);
    // An animated result carries no still picture; its frames live in Animation.
    EXPECT_TRUE(result.Picture.isNull());
    ASSERT_TRUE(result.Animation);
    EXPECT_EQ(result.Animation->FrameCount(), 2);
    // Frame 1 is the second frame, the blue one.
    EXPECT_EQ(result.Animation->Frame(1).pixel(3, 3), qRgb(0, 0, 255));
}

TEST_F(DecodePictureTest, TheHeaderSizeComesWithATooLargeRefusal)
{
    TDecodeParams params;
    params.ScreenSize = QSize();
    const TDecodeResult result = DecodePicture(HugeJpeg(Bytes("noise.jpg")), TPictureKind::Jpeg, params);
    EXPECT_EQ(result.Status, TDecodeStatus::TooLarge);
    // The size from the header is reported even though the decode was refused.
    EXPECT_EQ(result.ImageSize, QSize(65500, 65500));
}

// The orientation is read from the bytes that were decoded: the file is
// gone before the turn would have read it again.
TEST_F(DecodePictureTest, TheOrientationComesFromTheSameBytes)
{
    const QByteArray bytes = Bytes("portrait.jpg");
    for (bool autoRotate : {true, false}) {
        TDecodeParams params;
        params.AutoRotate = autoRotate;
        const TDecodeResult result = DecodePicture(bytes, TPictureKind::Jpeg, params);
        ASSERT_EQ(result.Status, TDecodeStatus::Ok);
        // With auto-rotation, orientation 6 swaps the sides to 30x40; without it, the result
        // reports 1 and keeps 40x30.
        EXPECT_EQ(result.Orientation, autoRotate ? 6 : 1);
        EXPECT_EQ(result.Picture.size(), autoRotate ? QSize(30, 40) : QSize(40, 30));
    }
    // Twenty bytes do not reach a complete EXIF orientation, and noise.jpg carries none, so both
    // read as 1.
    EXPECT_EQ(ExifOrientation(bytes.left(20)), 1);
    EXPECT_EQ(ExifOrientation(Bytes("noise.jpg")), 1);
}

TEST_F(DecodePictureTest, FilesThatCannotBeReadSaySo)
{
    const QString fifo = Path("pipe.jpg");
    // A named pipe takes the place of a regular file, and DecodeFile must report it as CannotRead.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(DecodeFile(Path("gone.jpg"), TPictureKind::Jpeg, {}).Status, TDecodeStatus::CannotRead);
    EXPECT_EQ(DecodeFile(fifo, TPictureKind::Jpeg, {}).Status, TDecodeStatus::CannotRead);
    // A BMP that reads fine but is asked for as JPEG is NotThisFormat, which is distinct from
    // CannotRead.
    EXPECT_EQ(DecodeFile(Path("red.bmp"), TPictureKind::Jpeg, {}).Status, TDecodeStatus::NotThisFormat);
    EXPECT_EQ(DecodeFile(Path("noise.jpg"), TPictureKind::Jpeg, {}).Status, TDecodeStatus::Ok);
}

// The loader's readers keep the status in the slot, which the view reads.
TEST_F(DecodePictureTest, TheSlotKeepsTheStatus)
{
    TestFiles::Write(Path("cut.jpg"), Cut(Bytes("noise.jpg"), 0.5));
    // JPEG bytes under a .gif name; the case below expects NotThisFormat for this file.
    TestFiles::Write(Path("jpeg.gif"), Bytes("noise.jpg"));
    const struct {
        const char* Name;
        TDecodeStatus Status;
    } cases[] = {
        {"noise.jpg", TDecodeStatus::Ok},
        {"cut.jpg", TDecodeStatus::Truncated},
        {"jpeg.gif", TDecodeStatus::NotThisFormat},
        {"gone.bmp", TDecodeStatus::CannotRead},
    };
    for (const auto& c : cases) {
        TBufImage slot;
        LoadSlot(&slot, Path(c.Name), {});
        // Loaded is set even when the decode failed or the file was missing.
        EXPECT_TRUE(slot.Loaded) << c.Name;
        EXPECT_EQ(slot.Status, c.Status) << c.Name << ": " << StatusName(slot.Status);
        // The rows a truncated file gave are kept for the view.
        const bool picture = c.Status == TDecodeStatus::Ok || c.Status == TDecodeStatus::Truncated;
        // Only Ok and Truncated leave a bitmap in the slot.
        EXPECT_EQ(!slot.Bitmap.isNull(), picture) << c.Name;
        // Emptying the slot resets its status to Ok, so a reused slot does not keep an old
        // failure.
        slot.Empty();
        EXPECT_EQ(slot.Status, TDecodeStatus::Ok) << c.Name;
    }
}

} // namespace
