// The preview export (GetPicturePreview) of our plug-ins: HEIC and AVIF
// thumbnail items, JPEG XL's first progressive pass, WebP's scaled decode.
// A preview stands for the picture: the full size it reports is
// GetPicture's, its shape is the picture's, its colours and orientation
// are the picture's; anything else is no preview at all.

#include <QLibrary>

#include <cstring>

#include "PluginTest.h"

namespace {

struct TPreviewResult {
    int Result = SPI_OTHER_ERROR;
    QImage Image;  // B, G, R, A as delivered
    QSize Full;
};

// One plug-in's GetPicture and GetPicturePreview, from the build folder.
class TPreviewExports {
public:
    explicit TPreviewExports(const QString& plugin) : Library(BuildDir + plugin)
    {
        Preview = reinterpret_cast<SPI_GetPicturePreview>(Library.resolve("GetPicturePreview"));
        Picture = reinterpret_cast<SPI_GetPicture>(Library.resolve("GetPicture"));
        EXPECT_TRUE(Preview && Picture) << plugin.toStdString() << " lacks GetPicturePreview";
    }

    TPreviewResult Get(const QByteArray& bytes, int32_t minLongSide) const
    {
        TPreviewResult r;
        if (!Preview)
            return r;
        HLOCAL info = nullptr, bits = nullptr;
        int32_t w = -1, h = -1;
        r.Result = Preview(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, minLongSide, &info, &bits, &w, &h);
        if (r.Result == SPI_SUCCESS) {
            r.Image = TakeBlocks(info, bits);
            r.Full = QSize(w, h);
        } else {
            EXPECT_FALSE(info || bits) << "blocks handed out with no preview";
        }
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
        return r;
    }

    // GetPicture's pixels; null when it fails.
    QImage Full(const QByteArray& bytes) const
    {
        HLOCAL info = nullptr, bits = nullptr;
        if (!Picture || Picture(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info, &bits, nullptr, 0)
                != SPI_SUCCESS)
            return {};
        return TakeBlocks(info, bits);
    }

private:
    QLibrary Library;
    SPI_GetPicturePreview Preview = nullptr;
    SPI_GetPicture Picture = nullptr;
};

// The colours at the centres of the four quarters of both pictures (of any
// sizes), within lossy coding's error.
bool SameQuarters(const QImage& a, const QImage& b)
{
    for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const QRgb p = a.pixel(a.width() * fx / 4, a.height() * fy / 4);
        const QRgb q = b.pixel(b.width() * fx / 4, b.height() * fy / 4);
        if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
            || std::abs(qBlue(p) - qBlue(q)) > 24)
            return false;
    }
    return true;
}

uint32_t BigEndian(const QByteArray& d, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | uint8_t(d[at + i]);
    return v;
}

// The HEIF file with the extent of the item whose data lies last (the
// thumbnail item, which the fixture maker writes after the picture) halved.
// Reads the iloc box as libheif writes it: version 0, 4-byte offsets,
// lengths and base offsets, one extent per item (18-byte entries).
// Unchanged when it is not so.
QByteArray ShortenLastItem(QByteArray d)
{
    const qsizetype box = d.indexOf("iloc");
    if (box < 0 || d[box + 4] != 0 || uint8_t(d[box + 8]) != 0x44 || uint8_t(d[box + 9]) != 0x40)
        return d;
    const int items = int(BigEndian(d, box + 10, 2));
    const auto start = [&](qsizetype entry) { return BigEndian(d, entry + 4, 4) + BigEndian(d, entry + 10, 4); };
    qsizetype last = -1;
    for (int i = 0; i < items; ++i) {
        const qsizetype entry = box + 12 + i * 18;
        if (BigEndian(d, entry + 8, 2) == 1 && (last < 0 || start(entry) > start(last)))
            last = entry;
    }
    if (last < 0)
        return d;
    const uint32_t half = BigEndian(d, last + 14, 4) / 2;
    for (int i = 0; i < 4; ++i)
        d[last + 14 + i] = char(half >> (24 - 8 * i));
    return d;
}

class Preview : public TPluginTest {
protected:
    void SetUp() override
    {
        TPluginTest::SetUp();
        // A 600 × 400 picture of four coloured quarters: any turn or mirror
        // of it is another picture. The thumbnail pictures are drawn at twice
        // their size (the fixture maker halves them).
        QImage quarters(600, 400, QImage::Format_RGB32);
        quarters.fill(Qt::black);
        const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(230, 220, 40)};
        for (int i = 0; i < 4; ++i) {
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    quarters.setPixel(x + (i % 2) * 300, y + (i / 2) * 200, colours[i]);
        }
        ASSERT_TRUE(quarters.save(File("quarters.png")));
        ASSERT_TRUE(quarters.scaled(300, 200).save(File("small.png")));
        QImage magenta(300, 200, QImage::Format_RGB32);
        magenta.fill(qRgb(240, 0, 240));
        ASSERT_TRUE(magenta.save(File("magenta.png")));
        ASSERT_TRUE(magenta.scaled(200, 200).save(File("square.png")));
    }

    bool MakeThumbnailed(const QString& thumbnail, const QString& out, int orientation = 1)
    {
        return Run(QStringLiteral(MAKE_HEIC_THUMBNAIL),
                   {File("quarters.png"), File(thumbnail), File(out), QString::number(orientation)});
    }
};

// HEIC and AVIF thumbnail items: the preview is the thumbnail, turned and
// coloured as the picture, and it reports GetPicture's size.
TEST_F(Preview, ThumbnailItemStandsForThePicture)
{
    struct TCase {
        const char* Name;
        const char* File;
        int Orientation;
    } const cases[] = {
        {"HEIC", "a.heic", 1},
        {"AVIF (an AV1 thumbnail)", "a.avif", 1},
        {"HEIC turned a quarter", "o6.heic", 6},
        {"HEIC mirrored and turned", "o5.heic", 5},
    };
    const TPreviewExports heif("heif.spi");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(MakeThumbnailed("small.png", c.File, c.Orientation));
        const QByteArray data = Read(File(c.File));
        const QImage full = heif.Full(data);
        ASSERT_FALSE(full.isNull());
        const TPreviewResult p = heif.Get(data, 100);
        ASSERT_EQ(p.Result, SPI_SUCCESS);
        EXPECT_EQ(p.Full, full.size());
        EXPECT_EQ(std::max(p.Image.width(), p.Image.height()), 150);
        EXPECT_EQ(p.Image.size(), full.size() / 4);
        EXPECT_TRUE(SameQuarters(p.Image, full)) << "the preview is turned or coloured otherwise";
    }
}

// What is no preview: SPI_NOT_SUPPORT, nothing handed out, and the picture
// itself still decodes.
TEST_F(Preview, NoUsableThumbnailItemIsNoPreview)
{
    ASSERT_TRUE(RunAll({{"heif-enc", "-q", "90", "quarters.png", "-o", "plain.heic"}}));
    ASSERT_TRUE(MakeThumbnailed("square.png", "square.heic"));
    ASSERT_TRUE(MakeThumbnailed("magenta.png", "thumb.heic"));
    const QByteArray thumbnailed = Read(File("thumb.heic"));
    // The thumbnail item cut short: its extent in the iloc box loses half
    // its length (libheif refuses a whole file whose items reach past its
    // end, so the file keeps its bytes).
    const QByteArray cut = ShortenLastItem(thumbnailed);
    ASSERT_NE(cut, thumbnailed);
    struct TCase {
        const char* Name;
        QByteArray Data;
        int32_t MinLongSide;
    } const cases[] = {
        {"no thumbnail item", Read(File("plain.heic")), 0},
        {"a square thumbnail of an oblong picture", Read(File("square.heic")), 0},
        {"a thumbnail smaller than asked for", thumbnailed, 151},
        {"a truncated thumbnail item", cut, 0},
    };
    const TPreviewExports heif("heif.spi");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(heif.Get(c.Data, c.MinLongSide).Result, SPI_NOT_SUPPORT);
        EXPECT_EQ(heif.Full(c.Data).size(), QSize(600, 400));
    }
    // The same thumbnail whole is a preview (of its own colour).
    const TPreviewResult p = heif.Get(thumbnailed, 150);
    ASSERT_EQ(p.Result, SPI_SUCCESS);
    QImage magenta(p.Image.size(), QImage::Format_ARGB32);
    magenta.fill(qRgb(240, 0, 240));
    EXPECT_TRUE(SameQuarters(p.Image, magenta));
}

// WebP: libwebp's scaled decode, for previews of an eighth of the
// picture's side or less (thumbnails); nothing nearer the picture's size,
// and nothing for an animation.
TEST_F(Preview, WebpScaledDecodeServesSmallPreviews)
{
    ASSERT_TRUE(QImage(File("quarters.png")).scaled(2400, 1600).save(File("big.png")));
    ASSERT_TRUE(QImage(File("magenta.png")).scaled(2400, 1600).save(File("frame2.png")));
    ASSERT_TRUE(RunAll({{"cwebp", "-q", "90", "big.png", "-o", "big.webp"},
                        {"cwebp", "-lossless", "big.png", "-o", "lossless.webp"},
                        {"img2webp", "-lossless", "big.png", "frame2.png", "-o", "anim.webp"}}));
    const TPreviewExports webp("webp.spi");
    for (const char* name : {"big.webp", "lossless.webp"}) {
        SCOPED_TRACE(name);
        const QByteArray data = Read(File(name));
        const QImage full = webp.Full(data);
        ASSERT_EQ(full.size(), QSize(2400, 1600));
        const TPreviewResult p = webp.Get(data, 240);
        ASSERT_EQ(p.Result, SPI_SUCCESS);
        EXPECT_EQ(p.Full, full.size());
        EXPECT_EQ(p.Image.size(), QSize(240, 160));
        EXPECT_TRUE(SameQuarters(p.Image, full));
        EXPECT_EQ(webp.Get(data, 0).Image.size(), QSize(300, 200)) << "0 asks for an eighth";
        EXPECT_EQ(webp.Get(data, 301).Result, SPI_NOT_SUPPORT) << "too near the picture's size";
    }
    EXPECT_EQ(webp.Get(Read(File("anim.webp")), 100).Result, SPI_NOT_SUPPORT);
}

} // namespace
