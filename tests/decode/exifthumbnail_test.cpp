// The EXIF thumbnail of JPEG files written by exiftool in both byte orders,
// and of the same files with their bytes damaged by hand.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include "TestFiles.h"
#include "decode/ExifThumbnail.h"

namespace {

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray Find(const QByteArray& bytes)
{
    // Passes the array's bytes and size; the result is the thumbnail's bytes, or empty when the
    // file has none.
    return ExifThumbnail::Find(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

// A file's bytes with the TIFF layout needed to damage it.
struct TExifFile {
    QByteArray Bytes;
    // Set from the test parameter; every read, write and search below follows it, so damage lands
    // on the same fields in both byte orders.
    bool BigEndian = false;

    qsizetype Tiff() const { return Bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6; }
    qsizetype SegmentEnd() const
    {
        // The APP1 marker lies 10 bytes before the TIFF header (2 marker, 2 length, 6 for
        // "Exif\0\0"); its big-endian length counts itself and the payload, so app1 + 2 + length
        // is the first byte after the segment.
        const qsizetype app1 = Tiff() - 10;
        return app1 + 2 + ((uchar(Bytes[app1 + 2]) << 8) | uchar(Bytes[app1 + 3]));
    }
    quint32 Read32(qsizetype at) const
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(uchar(Bytes[at + (BigEndian ? 3 - i : i)])) << (8 * i);
        return v;
    }
    void Write32(qsizetype at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            Bytes[at + (BigEndian ? 3 - i : i)] = char(v >> (8 * i));
    }
    // The value field of the entry with this tag (a LONG of count 1).
    qsizetype ValueOf(quint16 tag) const
    {
        // The first 8 bytes of an IFD entry are tag, type 4 (LONG) and count 1, laid out in the
        // file's byte order; the value field follows them.
        QByteArray entry(8, '\0');
        const char t[2] = {char(tag >> 8), char(tag & 0xFF)};
        entry[0] = BigEndian ? t[0] : t[1];
        entry[1] = BigEndian ? t[1] : t[0];
        entry[BigEndian ? 3 : 2] = 4;
        entry[BigEndian ? 7 : 4] = 1;
        // The search starts at the TIFF header, so bytes before the EXIF block are not matched.
        const qsizetype at = Bytes.indexOf(entry, Tiff());
        EXPECT_GT(at, 0) << "no entry " << tag;
        return at + 8;
    }
    // Tag 0x0201 holds the thumbnail's offset, which counts from the TIFF header.
    qsizetype ThumbnailAt() const { return Tiff() + Read32(ValueOf(0x0201)); }
};

class ExifThumbnailTest : public ::testing::TestWithParam<bool> {
protected:
    TExifFile Written(const QImage& thumbnail)
    {
        const QString path = Dir.path() + QStringLiteral("/photo.jpg");
        // The main picture is a 600 x 400 blue fill; GetParam() picks the byte order the file is
        // written in.
        TestFiles::WriteJpegWithThumbnail(path, Filled(600, 400, Qt::blue), thumbnail, GetParam());
        return {TestFiles::Read(path), GetParam()};
    }
    QTemporaryDir Dir;
};

} // namespace

// The embedded stream is found and decodes to the thumbnail written, in
// either byte order; a block without IFD1 and a file without EXIF give none.
TEST_P(ExifThumbnailTest, FindsTheEmbeddedJpeg)
{
    const TExifFile file = Written(Filled(150, 100, Qt::red));
    // Decoding the found bytes shows that they form a complete JPEG stream and not just a JPEG
    // start.
    const QImage found = QImage::fromData(Find(file.Bytes), "JPEG");
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.size(), QSize(150, 100));
    // Bounds rather than exact values, since JPEG compression shifts the colours a little.
    EXPECT_GT(found.pixelColor(75, 50).red(), 230);
    EXPECT_LT(found.pixelColor(75, 50).blue(), 30);
    // Behind a JFIF segment, as many writers put one first.
    const QByteArray jfif("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // Inserting right after the start marker moves the APP1 segment, so the thumbnail is found
    // only by walking the segments.
    EXPECT_EQ(Find(QByteArray(file.Bytes).insert(2, jfif)), Find(file.Bytes));

    const QString plain = Dir.path() + QStringLiteral("/plain.jpg");
    TestFiles::WriteCameraJpeg(plain, 64, 48, 6);
    EXPECT_TRUE(Find(TestFiles::Read(plain)).isEmpty());
    const QByteArray noExif = [] {
        QByteArray b;
        QBuffer buffer(&b);
        Filled(32, 32, Qt::red).save(&buffer, "JPEG");
        return b;
    }();
    EXPECT_TRUE(Find(noExif).isEmpty());
    // A null pointer with length zero gives none.
    EXPECT_TRUE(ExifThumbnail::Find(nullptr, 0).isEmpty());
}

// Damage by hand: each case gives no thumbnail, never bytes from outside
// the EXIF block, and never hangs.
TEST_P(ExifThumbnailTest, DamagedBlocksGiveNone)
{
    const TExifFile whole = Written(Filled(150, 100, Qt::red));
    // Checks first that the undamaged file gives a thumbnail, so each empty result below comes
    // from the damage alone.
    ASSERT_FALSE(Find(whole.Bytes).isEmpty());
    struct Case {
        const char* name;
        std::function<void(TExifFile&)> damage;
    } cases[] = {
        {"offset past the block",
         [](TExifFile& f) { f.Write32(f.ValueOf(0x0201), quint32(f.SegmentEnd() - f.Tiff() + 4)); }},
        {"offset near 4 GiB", [](TExifFile& f) { f.Write32(f.ValueOf(0x0201), 0xFFFFFFF0u); }},
        {"length into the picture's data",
         [](TExifFile& f) {
             // Tag 0x0202 holds the thumbnail's length; this value makes the stream end 16 bytes
             // past the APP1 segment, inside the main picture's data.
             f.Write32(f.ValueOf(0x0202), quint32(f.SegmentEnd() - f.ThumbnailAt() + 16));
         }},
        {"length beyond the file", [](TExifFile& f) { f.Write32(f.ValueOf(0x0202), 0x7FFFFFFFu); }},
        {"length too short for a JPEG", [](TExifFile& f) { f.Write32(f.ValueOf(0x0202), 1); }},
        {"no JPEG start at the offset", [](TExifFile& f) { f.Bytes[f.ThumbnailAt()] = 0; }},
        {"file cut inside the thumbnail", [](TExifFile& f) { f.Bytes.truncate(f.ThumbnailAt() + 20); }},
        {"IFD0 points to itself as IFD1",
         [](TExifFile& f) {
             // IFD0 lies at the TIFF header plus the offset stored 4 bytes into it; after its
             // 2-byte entry count and n 12-byte entries comes the next-IFD offset.
             const qsizetype ifd0 = f.Tiff() + f.Read32(f.Tiff() + 4);
             const qsizetype n = f.BigEndian ? (uchar(f.Bytes[ifd0]) << 8 | uchar(f.Bytes[ifd0 + 1]))
                                             : (uchar(f.Bytes[ifd0 + 1]) << 8 | uchar(f.Bytes[ifd0]));
             // The next-IFD offset is given IFD0's own offset, so following the chain loops back
             // to IFD0 forever unless the reader stops it.
             f.Write32(ifd0 + 2 + 12 * n, f.Read32(f.Tiff() + 4));
         }},
        {"IFD1 offset past the block",
         [](TExifFile& f) {
             const qsizetype ifd0 = f.Tiff() + f.Read32(f.Tiff() + 4);
             const qsizetype n = f.BigEndian ? (uchar(f.Bytes[ifd0]) << 8 | uchar(f.Bytes[ifd0 + 1]))
                                             : (uchar(f.Bytes[ifd0 + 1]) << 8 | uchar(f.Bytes[ifd0]));
             f.Write32(ifd0 + 2 + 12 * n, 0x00FFFFFFu);
         }},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the damage of one case never carries into the next.
        TExifFile file = whole;
        c.damage(file);
        EXPECT_TRUE(Find(file.Bytes).isEmpty()) << c.name;
    }
}

// ::testing::Bool runs each test with false (Intel, little-endian) and with true (Motorola,
// big-endian), and the lambda names the two instances after them.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifThumbnailTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Motorola" : "Intel"; });
