// The pages of a multi-page TIFF through our TIFF plug-in's frame exports:
// pages of different kinds and sizes that Pillow writes, each compared with
// what ImageMagick makes of that page; then files whose directory chain is
// broken, loops, is cut short or holds more pages than the viewer takes.

#include "PluginFrames.h"

namespace {

class TiffPagesTest : public TFrameTest {
protected:
    TPluginFrames Tiff{"tiff.spi"};
};

// Where each directory of a classic little-endian TIFF lies.
std::vector<qsizetype> Directories(const QByteArray& tiff)
{
    auto u16 = [&](qsizetype at) { return qsizetype(uint8_t(tiff[at]) | uint8_t(tiff[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return qsizetype(uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16); };
    std::vector<qsizetype> offsets;
    for (qsizetype at = u32(4); at != 0 && offsets.size() < 16; at = u32(at + 2 + 12 * u16(at)))
        offsets.push_back(at);
    return offsets;
}

// Sets the offset of the directory after the one at ifd.
void SetNext(QByteArray& tiff, qsizetype ifd, uint32_t next)
{
    const qsizetype count = uint8_t(tiff[ifd]) | uint8_t(tiff[ifd + 1]) << 8;
    for (int i = 0; i < 4; ++i)
        tiff[ifd + 2 + 12 * count + i] = char(next >> (8 * i));
}

} // namespace

TEST_F(TiffPagesTest, EachPageShowsWhatImageMagickShowsOfIt)
{
    struct TPage {
        TSource source;
        QSize size;
        QImage::Format format;  // of the picture Pillow reads: RGB(A), gray, palette
    };
    const std::vector<TPage> pages = {
        {TSource::Color, {61, 37}, QImage::Format_RGB32},
        {TSource::Gray, {40, 50}, QImage::Format_Grayscale8},
        {TSource::ColorAlpha, {30, 20}, QImage::Format_ARGB32},
        {TSource::Color, {23, 31}, QImage::Format_Indexed8},
    };
    QStringList names;
    for (size_t k = 0; k < pages.size(); ++k) {
        names += QStringLiteral("p%1.png").arg(k);
        const QImage picture = Source(pages[k].source, int(k), pages[k].size).convertToFormat(pages[k].format);
        ASSERT_TRUE(picture.save(File(names.back())));
    }
    // Page 2 is stored to be turned a quarter clockwise.
    ASSERT_TRUE(Pillow(QStringList{"write", "a.tif", "TIFF", "0", "0", "0", "0", "0"} + names));
    ASSERT_TRUE(Run("tiffset", {"-d", "2", "-s", "274", "6", "a.tif"}));
    for (size_t k = 0; k < pages.size(); ++k)
        ASSERT_TRUE(Run("convert", {QStringLiteral("a.tif[%1]").arg(k), "-auto-orient", QStringLiteral("ref%1.png").arg(k)}));

    const QByteArray bytes = Read(File("a.tif"));
    {
        const auto set = Tiff.Frames(bytes);
        ASSERT_EQ(set->Opened, SPI_SUCCESS);
        EXPECT_EQ(set->Info.kind, SPI_FRAMES_PAGES);
        ASSERT_EQ(set->Info.count, 4);
        EXPECT_EQ(set->Info.width, 61);
        EXPECT_EQ(set->Info.height, 37);
        // In order, then back and forth as the page commands ask.
        for (const int k : {0, 1, 2, 3, 2, 0, 3, 1}) {
            SCOPED_TRACE(k);
            int32_t delay = -1;
            const QImage page = set->Frame(k, &delay);
            ASSERT_EQ(set->Result, SPI_SUCCESS);
            EXPECT_EQ(delay, 0);
            const QSize upright = k == 2 ? pages[size_t(k)].size.transposed() : pages[size_t(k)].size;
            EXPECT_EQ(page.size(), upright);
            // ImageMagick rounds the stored alpha and the 16-bit colour map
            // its own way.
            EXPECT_LE(MaxDifference(OnBack(page), Reference(QStringLiteral("ref%1.png").arg(k))), k == 2 ? 2 : k == 3 ? 1 : 0);
        }
    }
    // The still picture stays the first page.
    EXPECT_EQ(MaxDifference(Decode(bytes), Reference("ref0.png")), 0);
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(TiffPagesTest, BrokenOrHostileFilesGiveTheirReadablePages)
{
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(Source(TSource::Color, k, QSize(30 + k, 20)).save(File(QStringLiteral("p%1.png").arg(k))));
    ASSERT_TRUE(Pillow({"write", "a.tif", "TIFF", "0", "0", "0", "0", "0", "p0.png", "p1.png", "p2.png"}));
    const QByteArray three = Read(File("a.tif"));
    const std::vector<qsizetype> ifds = Directories(three);
    ASSERT_EQ(ifds.size(), 3u);
    QByteArray beyond = three, loop = three;
    SetNext(beyond, ifds[2], 0x7FFFFFF0u);
    SetNext(loop, ifds[2], uint32_t(ifds[1]));
    ASSERT_TRUE(Run("/usr/bin/python3", {Script("make_tiff_pages.py"), "many.tif", QString::number(SPI_MAX_FRAMES + 1)}));
    ASSERT_TRUE(Run("/usr/bin/python3", {Script("make_tiff_pages.py"), "one.tif", "1"}));
    struct TCase {
        const char* name;
        QByteArray bytes;
        int opened, count;
        std::vector<int> failing;  // pages that fail to decode
    };
    const std::vector<TCase> cases = {
        {"the chain goes on beyond the data", beyond, SPI_SUCCESS, 3, {}},
        {"the chain loops back", loop, SPI_SUCCESS, 3, {}},
        // Pillow writes each page's directory before its pixels.
        {"cut short in the last page's pixels", three.left(three.size() - 100), SPI_SUCCESS, 3, {2}},
        {"more pages than the viewer takes", Read(File("many.tif")), SPI_SUCCESS, SPI_MAX_FRAMES, {}},
        {"one page", Read(File("one.tif")), SPI_NOT_SUPPORT, 0, {}},
        {"no directory at all", three.left(8), SPI_NOT_SUPPORT, 0, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = Tiff.Frames(c.bytes);
        ASSERT_EQ(set->Opened, c.opened);
        if (c.opened != SPI_SUCCESS)
            continue;
        ASSERT_EQ(set->Info.count, c.count);
        // Every page but the failing ones, whatever failed before it.
        for (const int k : {c.count - 1, 0, 1, c.count - 1, 1}) {
            const bool fails = std::find(c.failing.begin(), c.failing.end(), k) != c.failing.end();
            const QImage page = set->Frame(k);
            EXPECT_EQ(set->Result == SPI_SUCCESS, !fails) << "page " << k;
            EXPECT_EQ(page.isNull(), fails) << "page " << k;
        }
        if (c.count == SPI_MAX_FRAMES) {
            const int last = (SPI_MAX_FRAMES - 1) % 256;
            EXPECT_EQ(set->Frame(c.count - 1).pixel(0, 0), qRgb(last, last, last));
        }
        EXPECT_TRUE(set->Frame(c.count).isNull());
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(TiffPagesTest, PagesInOtherColoursComeInTheColoursOfTheFirst)
{
    const QString srgb = QStringLiteral("/usr/share/color/icc/sRGB.icc");
    const QString adobe = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    struct TCase {
        const char* name;
        QString first, second;  // each page's profile, empty for none
        QStringList reference;  // ImageMagick's steps from page 1 to the first page's colours
    };
    const std::vector<TCase> cases = {
        {"a profile on the second page only", {}, adobe, {"-profile", srgb}},
        {"a profile on the first page only", adobe, {}, {"-profile", srgb, "-profile", adobe}},
        {"the same profile on both", adobe, adobe, {}},
    };
    ASSERT_TRUE(Source(TSource::Color, 0).save(File("p0.png")));
    ASSERT_TRUE(Source(TSource::Color, 5).save(File("p1.png")));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = [](const QString& name, const QString& profile) {
            return QStringList{"(", name} + (profile.isEmpty() ? QStringList{} : QStringList{"-profile", profile})
                + QStringList{")"};
        };
        ASSERT_TRUE(Run("convert", page("p0.png", c.first) + page("p1.png", c.second)
                                       + QStringList{"-compress", "none", "a.tif"}));
        ASSERT_TRUE(Run("convert", QStringList{"a.tif[1]"} + c.reference + QStringList{"ref1.png"}));
        const QByteArray bytes = Read(File("a.tif"));
        const auto set = Tiff.Frames(bytes);
        ASSERT_EQ(set->Opened, SPI_SUCCESS);
        ASSERT_EQ(set->Info.count, 2);
        EXPECT_EQ(MaxDifference(set->Frame(0), Source(TSource::Color, 0)), 0);
        EXPECT_LE(MaxDifference(set->Frame(1), Reference("ref1.png")), 2);
    }
}
