// The plug-in host and the picture conversion, with small plug-ins built
// only for the tests (tests/plugins/fake) copied into temporary folders.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "decode/LocalMemory.h"
#include "decode/SPIBmp.h"
#include "decode/SPIs.h"

namespace {

// Tests the plug-in host and the conversion of plug-in output into pictures, using fake plug-ins
// copied into a temporary folder for each test. A test first copies plug-ins with Install. It then
// either loads the whole folder through TSPIs::Search or creates single plug-ins with CreateSPI.
// Data is decoded through TInSPIAbleData::Decode, which tries the given candidates in order. Most
// tests end by requiring LocalMemoryBlockCount to be zero, so every block a plug-in allocated must
// be gone once its picture is copied or dropped. The hostile cases build the header and pixel
// block that one fake plug-in hands back, to check that each one is validated before it is read.
const QString FakeDir = QStringLiteral(TEST_SPI_DIR);

class SpiHostTest : public ::testing::Test {
protected:
    // Copies the named test plug-ins into the folder, under new names when
    // given as "source=target".
    void Install(const QStringList& names)
    {
        for (const QString& entry : names) {
            // section(..., 0, 0) keeps the text before the first '=', or the whole entry when
            // there is none.
            const QString source = entry.section(QLatin1Char('='), 0, 0);
            // For example, "in_a=.hidden" copies in_a.spi to .hidden.spi, while "xn" keeps its own
            // name.
            const QString target = entry.contains(QLatin1Char('=')) ? entry.section(QLatin1Char('='), 1) : source;
            // FakeDir is joined to the name with no separator, so TEST_SPI_DIR must end with one.
            // A failed ASSERT here only leaves Install, and the test then goes on to fail on its
            // plugin counts.
            ASSERT_TRUE(QFile::copy(FakeDir + source + ".spi", Dir.path() + "/" + target + ".spi")) << source.toStdString();
        }
    }
    QString Path(const QString& name) const { return Dir.path() + "/" + name + ".spi"; }

    QImage Decode(const QByteArray& data, const std::vector<TInSPI*>& candidates, bool macBinary = true)
    {
        TInSPIAbleData job(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
        job.MacBinary = macBinary;
        // The background is white. The alpha cases below expect colours blended onto this white.
        job.BackColor = 0x00FFFFFF;
        return job.Decode(candidates);
    }

    // Members are destroyed in reverse order, so Plugins and its loaded libraries go before the
    // folder holding the files is removed.
    QTemporaryDir Dir;
    TSPIs Plugins;
};

template <class T>
bool Is(TSPI* spi)
{
    // Checks the dynamic type that CreateSPI or Search chose for a file.
    return dynamic_cast<T*>(spi) != nullptr;
}

} // namespace

TEST_F(SpiHostTest, FolderSearchMakesOneEntryPerUsablePlugin)
{
    // There are seven files, but only five are usable. The file without GetPluginInfo and the
    // hidden copy of in_a are both left out.
    Install({"in_a", "in_b", "archive", "lower", "xn", "noinfo", "in_a=.hidden"});
    QStringList registered;
    Plugins.OnPictureRegister = [&](TSPIs&, TInSPI&, const QString& ext, const QString& name) {
        registered << ext + "/" + name;
    };
    Plugins.Search(Dir.path() + "/*.spi");

    // No GetPluginInfo: skipped; hidden files: never loaded.
    ASSERT_EQ(Plugins.Count(), 5);
    TSPI* xn = Plugins.Items(Plugins.IndexOf(Path("xn")));
    EXPECT_TRUE(Is<TXnSPI>(xn));
    EXPECT_FALSE(xn->Enabled);
    EXPECT_TRUE(Is<TAmSPI>(Plugins.Items(Plugins.IndexOf(Path("archive")))));
    EXPECT_TRUE(Is<TInSPI>(Plugins.Items(Plugins.IndexOf(Path("in_a")))));
    EXPECT_TRUE(Is<TInSPI>(Plugins.Items(Plugins.IndexOf(Path("in_b")))));
    TSPI* lower = Plugins.Items(Plugins.IndexOf(Path("lower")));
    EXPECT_FALSE(Is<TLoaderSPI>(lower));  // "00in" is no image-input version
    EXPECT_FALSE(lower->Enabled);
    EXPECT_EQ(Plugins.IndexOf(Path("noinfo")), -1);

    // The path is looked up with "IN_A" but finds the plug-in that was loaded as "in_a".
    TSPI* a = Plugins.Items(Plugins.IndexOf(Path("IN_A")));  // ASCII case is ignored
    EXPECT_EQ(a->APIVersion(), "00IN");
    EXPECT_EQ(a->PluginInfo(), "test plug-in in_a");
    EXPECT_EQ(a->ExtensionFilters(), QStringList({"*.aaa;*.shared"}));
    EXPECT_TRUE(a->Enabled);

    // Only the image-input plug-ins register, one call per filter entry.
    registered.sort();
    // in_a's single entry "*.aaa;*.shared" gives two calls, so registration splits the entry on
    // ';'. Both in_a and in_b declare "shared", which explains its two calls.
    EXPECT_EQ(registered, QStringList({"aaa/Test", "bbb/Test", "shared/Test", "shared/Test"}));

    // The same folder again adds nothing twice.
    Plugins.Search(Dir.path() + "/*.spi");
    EXPECT_EQ(Plugins.Count(), 5);
    // Searching twice and reading plug-in info must leave no local memory blocks behind.
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

// A plug-in that answers GetPluginInfo for every number is read up to the
// limit of formats. The search runs in a child with bounded memory, which an
// endless enumeration would exhaust.
void SearchEndlessWithBoundedMemory(TSPIs& plugins, const QString& folder)
{
    // Both the soft and the hard address-space limit are set to 2 << 30 bytes, which is 2 GiB. A
    // search that never stopped would hit this limit and crash instead of exiting with 0.
    const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    ::setrlimit(RLIMIT_AS, &memory);
    int registered = 0;
    plugins.OnPictureRegister = [&](TSPIs&, TInSPI&, const QString&, const QString&) { ++registered; };
    plugins.Search(folder + "/*.spi");
    // Exactly one plug-in must have been loaded.
    const TSPI* spi = plugins.Count() == 1 ? plugins.Items(0) : nullptr;
    // The format lists and the number of registrations must all equal MaxFormats. The last name
    // must carry 2 * MaxFormats + 1; with a limit of 4 that would be "Endless 9". This shows
    // reading stopped exactly at the limit rather than earlier.
    const bool bounded = spi && spi->ExtensionFilters().size() == TSPI::MaxFormats
        && spi->FormatNames().size() == TSPI::MaxFormats && registered == TSPI::MaxFormats
        && spi->FormatNames().last() == QStringLiteral("Endless %1").arg(2 * TSPI::MaxFormats + 1);
    // The exit code is the only result EXPECT_EXIT sees from the child process.
    std::exit(bounded ? 0 : 1);
}

TEST_F(SpiHostTest, EndlessPluginInfoStopsAtTheFormatLimit)
{
    Install({"endless"});
    // EXPECT_EXIT runs the search in a child process, so the memory limit and std::exit never
    // reach the test process itself.
    EXPECT_EXIT(SearchEndlessWithBoundedMemory(Plugins, Dir.path()), ::testing::ExitedWithCode(0), "");
}

TEST_F(SpiHostTest, SearchEventsCanRefuseAndDisable)
{
    Install({"in_a", "in_b", "fails"});
    // Refusing by path means fails.spi is never added, so the count below is two.
    Plugins.OnSearching = [](TSPIs&, const QString& path, bool& accept) {
        accept = !path.endsWith("fails.spi");
    };
    // A plug-in disabled here is still added to the list. The bool it is given is left untouched.
    Plugins.OnSearch = [](TSPIs&, TSPI& spi, bool&) {
        if (spi.FileName().endsWith("in_b.spi"))
            spi.Enabled = false;
    };
    Plugins.Search(Dir.path() + "/*.spi");
    ASSERT_EQ(Plugins.Count(), 2);
    // The disabled plug-in stays listed but is never a candidate.
    const auto candidates = Plugins.GetSPIs(QString());
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0]->FileName(), Path("in_a"));
}

TEST_F(SpiHostTest, CandidatesThatDeclareTheExtensionComeFirst)
{
    Install({"in_a", "in_b", "fails", "archive"});
    // The plug-ins are added directly, with no search. "archive" is not an image-input plug-in, so
    // it never shows up among the candidates.
    for (const char* name : {"in_a", "in_b", "fails", "archive"})
        Plugins.Add(CreateSPI(Path(name)));
    auto names = [&](const QString& file) {
        QStringList out;
        for (TInSPI* spi : Plugins.GetSPIs(file))
            out << QFileInfo(spi->FileName()).baseName();
        return out;
    };
    // Plug-ins that declare the file's extension move to the front, and the rest keep the order
    // they were added in. The match ignores case and uses only the file name, not a folder:
    // "/d.fff/x" moves nothing. When several plug-ins match, the one added last comes first.
    struct Case {
        const char* file;
        QStringList order;
    } cases[] = {
        {"", {"in_a", "in_b", "fails"}},
        {"x.bbb", {"in_b", "in_a", "fails"}},
        {"/d.aaa/x.AAA", {"in_a", "in_b", "fails"}},
        {"x.shared", {"in_b", "in_a", "fails"}},  // the last found first of all
        {"x.fff", {"fails", "in_a", "in_b"}},
        {"/d.fff/x", {"in_a", "in_b", "fails"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.file), c.order) << c.file;
}

TEST_F(SpiHostTest, FirstWillingPluginDecodesAndFailuresMoveOn)
{
    Install({"in_a", "in_b", "fails"});
    auto a = CreateSPI(Path("in_a")), b = CreateSPI(Path("in_b")), f = CreateSPI(Path("fails"));
    auto* ia = static_cast<TInSPI*>(a.get());
    auto* ib = static_cast<TInSPI*>(b.get());
    auto* ifa = static_cast<TInSPI*>(f.get());

    struct Case {
        QByteArray data;
        std::vector<TInSPI*> order;
        // The blue channel of pixel 0 carries the letter of the plug-in that decoded, so the
        // expected letter tells which candidate won.
        int letter;  // 0: no picture
    } cases[] = {
        {"ZT*-both", {ia, ib}, 'A'},
        {"ZT*-both", {ib, ia}, 'B'},
        {"ZTB-only", {ia, ib}, 'B'},
        {"ZT*-fail", {ifa, ib}, 'B'},  // yes in IsSupported, then an error
        {"ZTF-fail", {ifa, ia}, 0},
        {"nobody", {ia, ib, ifa}, 0},
    };
    for (const Case& c : cases) {
        QImage picture = Decode(c.data, c.order);
        // A 32-bit top-down picture keeps the plug-in's block, and only that.
        EXPECT_EQ(LocalMemoryBlockCount(), picture.isNull() ? 0u : 1u) << c.data.constData();
        // The copy owns its pixels, so dropping the original must release the plug-in's block.
        picture = picture.copy();
        EXPECT_EQ(LocalMemoryBlockCount(), 0u) << c.data.constData();
        if (!c.letter) {
            EXPECT_TRUE(picture.isNull()) << c.data.constData();
            continue;
        }
        ASSERT_EQ(picture.size(), QSize(2, 1)) << c.data.constData();
        EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, c.letter));
        // (10, 20, 30) at alpha 128 on white.
        EXPECT_EQ(picture.pixel(1, 0), qRgb(132, 137, 142));
    }
}

TEST_F(SpiHostTest, MacBinaryHeaderIsSkippedOnTheSecondTry)
{
    Install({"in_a"});
    auto a = CreateSPI(Path("in_a"));
    auto* ia = static_cast<TInSPI*>(a.get());
    // There are 128 filler bytes ahead of the real data. Only the second try, which starts 128
    // bytes in, can succeed.
    const QByteArray data = QByteArray(128, 'm') + "ZTA!";
    EXPECT_EQ(Decode(data, {ia}).size(), QSize(2, 1));
    // With MacBinary off there is no second try, so the filler bytes make decoding fail.
    EXPECT_TRUE(Decode(data, {ia}, false).isNull());
    // Exactly 128 bytes: there is no data after the header to try.
    EXPECT_TRUE(Decode(QByteArray(128, 'm'), {ia}).isNull());
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(SpiHostTest, ProfileComesFromTheDecodingPluginAndBadBlocksAreDropped)
{
    Install({"profile", "in_a"});
    auto c = CreateSPI(Path("profile")), a = CreateSPI(Path("in_a"));
    auto* ic = static_cast<TInSPI*>(c.get());
    auto* ia = static_cast<TInSPI*>(a.get());
    EXPECT_TRUE(ic->HasPictureProfile());
    EXPECT_FALSE(ia->HasPictureProfile());

    const QByteArray mac(128, 'm');
    // The profile is read only from the plug-in that decoded. In the last case in_a decodes the
    // data first, so the profile stays empty even though the profile plug-in is also a candidate.
    struct Case {
        const char* name;
        QByteArray data;
        std::vector<TInSPI*> order;
        QByteArray profile;
    } cases[] = {
        {"handed over", "ZTCGicc bytes", {ic}, "icc bytes"},
        // The same data and offset as the picture.
        {"after a MacBinary header", mac + "ZTCGicc", {ic}, "icc"},
        {"none: sRGB", "ZTCNicc", {ic}, ""},
        {"a handle never issued", "ZTCUicc", {ic}, ""},
        {"beyond the bound", "ZTCOicc", {ic}, ""},
        {"a plug-in without the export", "ZT*Gicc", {ia, ic}, ""},
    };
    for (const Case& k : cases) {
        TInSPIAbleData job(reinterpret_cast<const uint8_t*>(k.data.constData()), size_t(k.data.size()));
        // The copy is taken so that the block count below can reach zero.
        const QImage picture = job.Decode(k.order).copy();
        EXPECT_EQ(picture.size(), QSize(2, 1)) << k.name;  // the picture is kept in every case
        EXPECT_EQ(job.Profile, k.profile) << k.name;
        EXPECT_EQ(LocalMemoryBlockCount(), 0u) << k.name;
    }
}

TEST_F(SpiHostTest, LoadPassesTheProfileOnAndClearsItWithoutOne)
{
    Install({"profile"});
    Plugins.Search(Dir.path() + "/*.spi");
    QByteArray profile = "stale";
    // When the plug-in gives a profile, the caller's buffer is overwritten, replacing "stale".
    EXPECT_EQ(TSPIBitmap::Load("ZTCGicc", QString(), &Plugins, 0, &profile).size(), QSize(2, 1));
    EXPECT_EQ(profile, QByteArray("icc"));
    EXPECT_EQ(TSPIBitmap::Load("ZTCNicc", QString(), &Plugins, 0, &profile).size(), QSize(2, 1));
    EXPECT_TRUE(profile.isEmpty());
    profile = "stale";
    // Even when decoding fails, the profile is cleared rather than left stale.
    EXPECT_TRUE(TSPIBitmap::Load("nobody", QString(), &Plugins, 0, &profile).isNull());
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(SpiHostTest, ProgressNeverDividesByZeroAndCanStop)
{
    Install({"in_a"});
    auto a = CreateSPI(Path("in_a"));
    auto* ia = static_cast<TInSPI*>(a.get());
    const QByteArray data("ZTA!");
    for (bool stop : {false, true}) {
        TInSPIAbleData job(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
        std::vector<int> seen;
        job.OnProgress = [&](int percent) {
            seen.push_back(percent);
            // Returning true asks the decode to stop.
            return stop;
        };
        EXPECT_EQ(job.Decode({ia}).isNull(), stop);
        // When stopped, only the first report arrives and there is no picture. Neither run may
        // leave a block behind.
        EXPECT_EQ(seen, stop ? std::vector<int>({2}) : std::vector<int>({2, 50}));
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
    }
}

namespace {

// The fields follow the 40-byte BITMAPINFOHEADER layout: 4 + 4 + 4 + 2 + 2 + six fields of 4. The
// defaults describe a 1 x 1, 24-bit, uncompressed picture.
struct THeader {
    uint32_t Size = 40;
    int32_t Width = 1, Height = 1;
    uint16_t Planes = 1, BitCount = 24;
    uint32_t Compression = 0, SizeImage = 0;
    int32_t X = 0, Y = 0;
    uint32_t ClrUsed = 0, ClrImportant = 0;
};

// "ZTH!", info size, bits size, info bytes: what the hostile plug-in returns.
QByteArray Hostile(const THeader& h, uint32_t bitsSize, const QByteArray& extra = {}, int64_t infoSize = -1)
{
    QByteArray info(reinterpret_cast<const char*>(&h), sizeof h);
    info += extra;
    // A given infoSize cuts or pads the block while biSize stays unchanged. For example, 20 cuts
    // the header to 20 bytes while it still claims 40.
    const uint32_t size = infoSize < 0 ? uint32_t(info.size()) : uint32_t(infoSize);
    info.resize(size);
    QByteArray out("ZTH!");
    out.append(reinterpret_cast<const char*>(&size), 4);
    out.append(reinterpret_cast<const char*>(&bitsSize), 4);
    return out + info;
}

// A header whose biSize says `size`, in a block of just that size.
QByteArray HostileSized(THeader h, uint32_t size, uint32_t bitsSize)
{
    h.Size = size;
    // The header is padded with zero bytes to exactly `size`. For 44 that is 4 bytes, too few for
    // the three 4-byte masks that bit fields need.
    return Hostile(h, bitsSize, QByteArray(int(size) - int(sizeof h), '\0'));
}

THeader With(int bits, int32_t w, int32_t h, uint32_t compression = 0, uint32_t colors = 0)
{
    THeader header;
    header.BitCount = uint16_t(bits);
    header.Width = w;
    header.Height = h;
    header.Compression = compression;
    header.ClrUsed = colors;
    return header;
}

// The three 32-bit masks follow directly after the header, in red, green, blue order.
QByteArray Masks(uint32_t r, uint32_t g, uint32_t b)
{
    QByteArray out;
    for (uint32_t m : {r, g, b})
        out.append(reinterpret_cast<const char*>(&m), 4);
    return out;
}

} // namespace

TEST_F(SpiHostTest, HostileOutputIsCheckedBeforeItIsRead)
{
    Install({"hostile", "in_a"});
    auto h = CreateSPI(Path("hostile")), a = CreateSPI(Path("in_a"));
    auto* ih = static_cast<TInSPI*>(h.get());
    auto* ia = static_cast<TInSPI*>(a.get());
    THeader small = With(24, 1, 1);
    small.Size = 39;
    THeader big = With(24, 1, 1);
    big.Size = 41;
    struct Case {
        const char* what;
        QByteArray data;
        QSize size;   // empty: refused
        QRgb first = 0;
    } cases[] = {
        {"sound 24-bit", Hostile(With(24, 1, 1), 4), {1, 1}, qRgb(0x5A, 0x5A, 0x5A)},
        {"header shorter than 40", Hostile(small, 4), {}},
        {"header longer than its block", Hostile(big, 4), {}},
        {"info block shorter than a header", Hostile(With(24, 1, 1), 4, {}, 20), {}},
        {"zero width", Hostile(With(24, 0, 1), 4), {}},
        {"negative width", Hostile(With(24, -1, 1), 4), {}},
        {"zero height", Hostile(With(24, 1, 0), 4), {}},
        {"most negative height", Hostile(With(24, 1, INT32_MIN), 4), {}},
        {"top-down rows", Hostile(With(24, 1, -2), 8), {1, 2}, qRgb(0x5A, 0x5A, 0x5A)},
        {"bit count 2", Hostile(With(2, 1, 1), 4, QByteArray(16, 0)), {}},
        {"bit count 0", Hostile(With(0, 1, 1), 4), {}},
        {"run-length compression", Hostile(With(8, 1, 1, 1), 4, QByteArray(1024, 0)), {}},
        {"bit fields on 24 bits", Hostile(With(24, 1, 1, 3), 4, Masks(1, 2, 4)), {}},
        {"257 colours", Hostile(With(8, 1, 1, 0, 257), 4, QByteArray(257 * 4, 0)), {}},
        {"colour table past its block", Hostile(With(8, 1, 1), 4, QByteArray(16, 0)), {}},
        {"full colour table", Hostile(With(8, 1, 1), 4, QByteArray(1024, 0x11)), {1, 1}, qRgb(0x11, 0x11, 0x11)},
        {"pixels past their block", Hostile(With(24, 4, 4), 47), {}},
        {"size that overflows 32 bits", Hostile(With(32, 65536, 65536), 16), {}},
        {"beyond the picture limit", Hostile(With(32, 40000, 40000), 16), {}},
        {"bit fields without masks", Hostile(With(16, 1, 1, 3), 4), {}},
        {"bit fields in a 44-byte header", HostileSized(With(16, 1, 1, 3), 44, 4), {}},
        {"rows times height beyond 64 bits", Hostile(With(32, INT32_MAX, INT32_MAX), 16), {}},
        {"16-bit 565 bit fields", Hostile(With(16, 1, 1, 3), 4, Masks(0xF800, 0x07E0, 0x001F)), {1, 1},
         qRgb(90, 73, 214)},
    };
    for (const Case& c : cases) {
        // The plug-in in front fails; the next candidate still gets its turn.
        const QImage picture = Decode(c.data, {ih, ia});
        // A refused output must also have its blocks released.
        EXPECT_EQ(LocalMemoryBlockCount(), 0u) << c.what;
        if (c.size.isEmpty()) {
            EXPECT_TRUE(picture.isNull()) << c.what;
            continue;
        }
        ASSERT_EQ(picture.size(), c.size) << c.what;
        EXPECT_EQ(picture.pixel(0, 0), c.first) << c.what;
    }
}

TEST(LocalMemory, UnknownHandlesAreLeftAlone)
{
    int foreign = 0;
    EXPECT_EQ(LocalLock(&foreign), nullptr);
    // A pointer that was not issued is refused. LocalLock gives null, LocalFree hands the pointer
    // back, and LocalSize gives 0.
    EXPECT_EQ(LocalFree(&foreign), &foreign);
    EXPECT_EQ(LocalSize(&foreign), 0u);
    EXPECT_EQ(LocalUnlock(&foreign), 0);
    HLOCAL h = LocalAlloc(LHND, 10);
    EXPECT_EQ(LocalSize(h), 10u);
    // LHND returns zero-filled memory, so even the last byte reads 0.
    EXPECT_EQ(static_cast<char*>(LocalLock(h))[9], 0);
    EXPECT_EQ(LocalUnlock(h), 0);
    // A successful free returns null, and a refused one returns the handle.
    EXPECT_EQ(LocalFree(h), nullptr);
    EXPECT_EQ(LocalFree(h), h);  // a second free is refused, not a double free
}

TEST(SpiConversion, AllZeroAlphaIsOpaque)
{
    for (uint8_t alpha : {0, 255, 64}) {
        // The pixel block is not zero-filled, but all 4 of its bytes are written below.
        HLOCAL info = LocalAlloc(LHND, 40), bits = LocalAlloc(LMEM_MOVEABLE, 4);
        auto* h = static_cast<BITMAPINFOHEADER*>(LocalLock(info));
        h->biSize = 40;
        h->biWidth = 1;
        h->biHeight = 1;
        h->biBitCount = 32;
        // The bytes are in blue, green, red, alpha order, so 200, 100, 50 reads as qRgb(50, 100,
        // 200).
        const uint8_t pixel[4] = {200, 100, 50, alpha};
        std::memcpy(LocalLock(bits), pixel, 4);
        const QImage picture = SpiOutputToImage(info, bits, 0x00000000);  // on black
        // Both blocks are freed before the picture is read, so the picture must hold its own
        // pixels.
        LocalFree(info);
        LocalFree(bits);
        ASSERT_FALSE(picture.isNull());
        // Alpha 0 in the only pixel means all alpha is zero, which is treated as opaque, the same
        // as 255. Alpha 64 on black gives 50 * 64 / 255 = 12.5, which rounds to 13, then 25 and
        // 50.
        const QRgb expected = alpha == 64 ? qRgb(13, 25, 50) : qRgb(50, 100, 200);
        EXPECT_EQ(picture.pixel(0, 0), expected) << int(alpha);
    }
}
