// Quarter turns of slot pictures, and auto-rotation from a file's EXIF
// orientation.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <vector>

#include "decode/DecodePicture.h"
#include "decode/ZVRotateImage.h"
#include "decode/TBufImage.h"

namespace {

// Every pixel different, alpha included where the format has it.
QImage Pattern(int w, int h, QImage::Format format)
{
    // The channels come from v = x × 131 + y × 7919; at (0, 1) v is 7919, so r = 239, g = 30 and b
    // = 1.
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = x * 131 + y * 7919;
            const int r = v & 0xFF, g = (v >> 8) & 0xFF, b = (x ^ y) & 0xFF;
            if (format == QImage::Format_ARGB32_Premultiplied) {
                // In the premultiplied format every colour is scaled by a, keeping each channel no
                // larger than alpha; at (0, 0) a is 0, so that pixel is transparent black.
                const int a = (x * 3 + y * 5) & 0xFF;
                image.setPixel(x, y, qRgba(r * a / 255, g * a / 255, b * a / 255, a));
            } else {
                image.setPixel(x, y, qRgb(r, g, b));
            }
        }
    return image;
}

::testing::AssertionResult IsQuarterTurn(const QImage& source, const QImage& turned, bool clockwise)
{
    if (turned.isNull())
        return ::testing::AssertionFailure() << "no picture";
    const int w = source.width(), h = source.height();
    // A quarter turn swaps the sides, so a w × h source must give an h × w picture.
    if (turned.width() != h || turned.height() != w)
        return ::testing::AssertionFailure() << "size " << turned.width() << "x" << turned.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb expected = source.pixel(x, y);
            // Clockwise, source (x, y) lands at (h - 1 - y, x); anticlockwise at (y, w - 1 - x).
            // For a 3 × 2 source, (0, 0) goes to (1, 0) clockwise and to (0, 2) anticlockwise.
            const QRgb actual = clockwise ? turned.pixel(h - 1 - y, x) : turned.pixel(y, w - 1 - x);
            if (actual != expected)
                return ::testing::AssertionFailure() << "source pixel (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePicture(const QImage& a, const QImage& b)
{
    // The pixels are compared as QRgb only after size and format agree, so a format change counts
    // as a difference even when the colours match.
    if (a.size() != b.size() || a.format() != b.format())
        return ::testing::AssertionFailure() << "size or format differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ")";
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- RotateBitmap90

TEST(RotateBitmap90, EveryPixelLandsWhereAQuarterTurnPutsIt)
{
    // Sizes around the routine's tiles of 128 pixels.
    const std::vector<QSize> sizes = {{1, 1}, {3, 2}, {2, 3}, {1, 9}, {9, 1}, {128, 128}, {129, 127}, {260, 67}, {300, 1},
                                      {65535, 3}, {2, 65535}};  // the longest sides a picture may have
    // The sizes straddle the 128-pixel tiles (127, 128, 129, 260) and reach the longest side
    // allowed, so partial tiles and the edges are both covered.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " format " << format);
            const QImage source = Pattern(size.width(), size.height(), format);
            // Direction 1 is the clockwise turn.
            const QImage right = TZVRotateImage::RotateBitmap90(source, 1);
            EXPECT_TRUE(IsQuarterTurn(source, right, true));
            EXPECT_EQ(right.format(), format);
            // Any direction but 1 turns anticlockwise.
            for (int direction : {2, 0, -1}) {
                const QImage left = TZVRotateImage::RotateBitmap90(source, direction);
                EXPECT_TRUE(IsQuarterTurn(source, left, false));
                EXPECT_EQ(left.format(), format);
            }
        }
    }
}

// The four corners traced: clockwise, top-left (0, 0) goes to (2 - 1 - 0, 0) = (1, 0) and
// bottom-right (2, 1) to (0, 2); anticlockwise, top-left goes to (0, 3 - 1 - 0) = (0, 2).
TEST(RotateBitmap90, ThreeByTwoCornersGoWhereTheyBelong)
{
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(Qt::black);
    const QRgb topLeft = qRgb(255, 0, 0), topRight = qRgb(0, 255, 0), bottomLeft = qRgb(0, 0, 255),
               bottomRight = qRgb(255, 255, 0);
    source.setPixel(0, 0, topLeft);
    source.setPixel(2, 0, topRight);
    source.setPixel(0, 1, bottomLeft);
    source.setPixel(2, 1, bottomRight);

    const QImage right = TZVRotateImage::RotateBitmap90(source, 1);
    ASSERT_EQ(right.size(), QSize(2, 3));
    EXPECT_EQ(right.pixel(1, 0), topLeft);  // top-left ends top-right
    EXPECT_EQ(right.pixel(1, 2), topRight);
    EXPECT_EQ(right.pixel(0, 0), bottomLeft);
    EXPECT_EQ(right.pixel(0, 2), bottomRight);

    const QImage left = TZVRotateImage::RotateBitmap90(source, 2);
    ASSERT_EQ(left.size(), QSize(2, 3));
    EXPECT_EQ(left.pixel(0, 2), topLeft);  // top-left ends bottom-left
    EXPECT_EQ(left.pixel(0, 0), topRight);
    EXPECT_EQ(left.pixel(1, 2), bottomLeft);
    EXPECT_EQ(left.pixel(1, 0), bottomRight);
}

// Formats other than the two native ones come back converted: RGB888 and Indexed8 as RGB32, ARGB32
// as premultiplied ARGB32.
TEST(RotateBitmap90, OtherFormatsAreTurnedWithTheirColours)
{
    struct Case {
        const char* name;
        QImage source;
        QImage::Format expectedFormat;
    };
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            indexed.setPixel(x, y, uint((x + y) % 3));
    QImage straightAlpha(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            straightAlpha.setPixel(x, y, qRgba(x * 60, y * 100, 7, x * 80 + y));
    const std::vector<Case> cases = {
        {"RGB888", Pattern(6, 4, QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888),
         QImage::Format_RGB32},
        {"indexed", indexed, QImage::Format_RGB32},
        // Transparency is kept, premultiplied.
        {"ARGB32", straightAlpha, QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage turned = TZVRotateImage::RotateBitmap90(c.source, 1);
        EXPECT_EQ(turned.format(), c.expectedFormat);
        // The source is converted first because the turned picture holds the converted pixels, and
        // premultiplying alters colours where alpha is below 255.
        EXPECT_TRUE(IsQuarterTurn(c.source.convertToFormat(c.expectedFormat), turned, true));
    }
}

TEST(RotateBitmap90, NullAndRefusedPicturesGiveNull)
{
    EXPECT_TRUE(TZVRotateImage::RotateBitmap90(QImage(), 1).isNull());
    // 65536 × 1 is a valid QImage, but its turn is taller than the limit allows.
    QImage wide(65536, 1, QImage::Format_RGB32);
    ASSERT_FALSE(wide.isNull());
    wide.fill(Qt::white);
    EXPECT_TRUE(TZVRotateImage::RotateBitmap90(wide, 1).isNull());
    EXPECT_TRUE(TZVRotateImage::RotateBitmap90(wide, 2).isNull());
}

// ---------------------------------------------------------------- slot turns

TEST(RotateSlot, FourRightTurnsGiveThePictureBackAndTurnsAddUp)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format);
        // The odd 97 × 41 size puts no pixel at the centre, so a half turn that moved a pixel
        // wrongly could not map it onto itself by chance.
        const QImage original = Pattern(97, 41, format);
        TBufImage slot;
        slot.Bitmap = original;
        TZVRotateImage rotate(&slot);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rotate.RotateRight(), &slot);
        EXPECT_TRUE(SamePicture(slot.Bitmap, original));
        rotate.RotateRight();
        rotate.RotateRight();
        // A half turn: pixel (x, y) is at (w - 1 - x, h - 1 - y).
        ASSERT_EQ(slot.Bitmap.size(), original.size());
        // Half-turn trace: (0, 0) goes to (97 - 1 - 0, 41 - 1 - 0) = (96, 40), and back the other
        // way.
        EXPECT_EQ(slot.Bitmap.pixel(96, 40), original.pixel(0, 0));
        EXPECT_EQ(slot.Bitmap.pixel(0, 0), original.pixel(96, 40));
        // Two left turns undo the two right ones, so turns in either direction add up.
        EXPECT_EQ(rotate.RotateLeft(), &slot);
        EXPECT_EQ(rotate.RotateLeft(), &slot);
        EXPECT_TRUE(SamePicture(slot.Bitmap, original));
    }
}

TEST(RotateSlot, FailedTurnLeavesTheSlotEmpty)
{
    TBufImage slot;
    // Turning this 1 × 65536 picture left gives 65536 × 1, past the limit, so the turn fails.
    slot.Bitmap = QImage(1, 65536, QImage::Format_RGB32);
    slot.Bitmap.fill(Qt::red);
    slot.Loaded = true;
    TZVRotateImage rotate(&slot);
    EXPECT_EQ(rotate.RotateLeft(), &slot);
    EXPECT_TRUE(slot.Bitmap.isNull());
    // A failed turn empties the bitmap but leaves Loaded as it was.
    EXPECT_TRUE(slot.Loaded);
    // Turning an empty picture keeps it empty.
    rotate.RotateRight();
    EXPECT_TRUE(slot.Bitmap.isNull());
    // With no slot, both turns do nothing and return nullptr.
    TZVRotateImage noSlot(nullptr);
    EXPECT_EQ(noSlot.RotateRight(), nullptr);
    EXPECT_EQ(noSlot.RotateLeft(), nullptr);
}

// ---------------------------------------------------------------- AutoRotate

// A JPEG start with an APP1 segment holding one orientation entry; the
// reader needs nothing more to decide the turn.
QByteArray OrientedJpeg(int orientation, bool littleEndian)
{
    // Writes a 16-bit value low byte first for II (little-endian) and high byte first for MM;
    // 0x0112 becomes 12 01 or 01 12.
    auto u16 = [&](int v) {
        QByteArray b(2, '\0');
        b[littleEndian ? 0 : 1] = char(v & 0xFF);
        b[littleEndian ? 1 : 0] = char(v >> 8);
        return b;
    };
    // A 32-bit value is written as two 16-bit halves, the low half first when little-endian.
    auto u32 = [&](uint32_t v) {
        return littleEndian ? u16(int(v & 0xFFFF)) + u16(int(v >> 16)) : u16(int(v >> 16)) + u16(int(v & 0xFFFF));
    };
    // TIFF header: the byte-order mark, 42, and 8 as the offset of the first IFD, which starts
    // right after these 8 bytes.
    QByteArray tiff = (littleEndian ? QByteArray("II") : QByteArray("MM")) + u16(42) + u32(8);
    // One IFD entry: tag 0x0112 (Orientation), type 3 (SHORT), count 1, the value padded to the
    // 4-byte field, then 0 as the next-IFD offset; 18 bytes, so the TIFF block is 26.
    tiff += u16(1) + u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0) + u32(0);
    // The segment length counts its own 2 bytes, the 6-byte "Exif\0\0" and the TIFF block: 2 + 6 +
    // 26 = 34, written big-endian as JPEG requires.
    const int length = 8 + int(tiff.size());
    return QByteArray("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + QByteArray("Exif\0\0", 6)
           + tiff + QByteArray("\xFF\xD9", 2);
}

// A real JPEG of Pattern's colours with the APP1 segment of OrientedJpeg
// right after its start marker, as cameras write it.
QByteArray PhotoWithSegment(const QByteArray& segment)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Pattern(40, 30, QImage::Format_RGB32).save(&buffer, "JPEG"));
    // The segment goes right after the 2-byte start marker, before the segments the encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The turn the decode gives a JPEG for its EXIF orientation, compared with
// the same bytes decoded without turning.
TEST(AutoRotate, TurnsOnlyForOrientationsSixAndEight)
{
    enum Turn { None, Right, Left };
    auto app1 = [](int orientation, bool littleEndian) {
        const QByteArray file = OrientedJpeg(orientation, littleEndian);
        // Drops the 2-byte start marker and the 2-byte end marker, leaving the APP1 marker, its
        // length and its body.
        return file.mid(2, file.size() - 4);  // without the start and end markers
    };
    const struct {
        const char* name;
        QByteArray segment;
        Turn turn;
    } cases[] = {
        {"1", app1(1, true), None},
        {"3 (half turns are not corrected)", app1(3, false), None},
        {"5 (mirrored)", app1(5, true), None},
        {"6 II", app1(6, true), Right},
        {"6 MM", app1(6, false), Right},
        {"8 II", app1(8, true), Left},
        {"8 MM", app1(8, false), Left},
        {"no EXIF", QByteArray(), None},
    };
    TDecodeParams turning;
    turning.AutoRotate = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = PhotoWithSegment(c.segment);
        // Decoding with default parameters, which do not auto-rotate, gives the picture as stored,
        // the reference for each case.
        const TDecodeResult stored = DecodePicture(bytes, TPictureKind::Jpeg, {});
        ASSERT_EQ(stored.Status, TDecodeStatus::Ok);
        const TDecodeResult result = DecodePicture(bytes, TPictureKind::Jpeg, turning);
        if (c.turn == None)
            EXPECT_TRUE(SamePicture(result.Picture, stored.Picture));
        else
            EXPECT_TRUE(IsQuarterTurn(stored.Picture, result.Picture, c.turn == Right));
    }
    // 20 bytes are 2 + 2 + 2 + 6 of JPEG and Exif headers plus the 8-byte TIFF header, so the cut
    // falls just before the IFD and the reader falls back to 1.
    EXPECT_EQ(ExifOrientation(OrientedJpeg(6, true).left(20)), 1) << "EXIF cut short";
}

// An orientation does not make a picture of bytes that hold none.
TEST(AutoRotate, NoPictureStaysNoPicture)
{
    TDecodeParams turning;
    turning.AutoRotate = true;
    // OrientedJpeg holds no image data, so the decode must fail even though orientation 6 asks for
    // a turn.
    const TDecodeResult result = DecodePicture(OrientedJpeg(6, true), TPictureKind::Jpeg, turning);
    EXPECT_NE(result.Status, TDecodeStatus::Ok);
    EXPECT_TRUE(result.Picture.isNull());
}

} // namespace
