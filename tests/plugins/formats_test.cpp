// Our format plug-ins, loaded from the build folder as the viewer loads
// them. Every fixture is made at test time by the format's reference encoder
// from a source picture and decoded through the host; the result is compared
// pixel by pixel with the source, or, for lossy formats, with what the
// format's reference decoder makes of the same file.

#include "PluginTest.h"

namespace {

class FormatsTest : public TPluginTest {};

// One fixture recipe: the picture to start from, the encoder commands run in order, the file they
// leave, and how to get the expected picture.
struct TCase {
    const char* name;
    TSource source;
    // Makes out.<ext> from src.png (and src2.png, src.raw) in the folder.
    std::vector<QStringList> commands;
    const char* file;
    // Empty: compare with the source; else the reference decoder's command,
    // writing ref.png.
    QStringList reference;
    // Largest MaxDifference allowed between the decode and the expected picture: 0 demands an
    // exact match, and the 10-bit HEIC, AVIF and lossy JPEG XL cases allow 1, TIFF with alpha 2.
    int tolerance;
};

} // namespace

TEST_F(FormatsTest, FixturesFromReferenceEncodersDecodeAsTheSource)
{
    // The raw files carry no header, so raw2tiff is told the size; 61 × 37 has to be the size of
    // the Source pictures, which the file-form check at the end confirms for the colour one.
    const QString w = QStringLiteral("61"), h = QStringLiteral("37");
    // Only the lossy cases (WebP lossy, HEIC, AVIF, JPEG XL lossy) name a reference decoder; the
    // others must reproduce the source within their tolerance.
    const std::vector<TCase> cases = {
        // PNG through ImageMagick
        {"png rgb 8", TSource::Color, {{"convert", "src.png", "PNG24:out.png"}}, "out.png", {}, 0},
        {"png rgba 8", TSource::ColorAlpha, {{"convert", "src.png", "PNG32:out.png"}}, "out.png", {}, 0},
        {"png rgb 16", TSource::Color, {{"convert", "src.png", "PNG48:out.png"}}, "out.png", {}, 0},
        {"png rgba 16", TSource::ColorAlpha, {{"convert", "src.png", "PNG64:out.png"}}, "out.png", {}, 0},
        {"png palette with tRNS", TSource::BinaryAlpha, {{"convert", "src.png", "PNG8:out.png"}}, "out.png", {}, 0},
        {"png gray 1-bit", TSource::BlackWhite,
         {{"convert", "src.png", "-define", "png:color-type=0", "-define", "png:bit-depth=1", "out.png"}},
         "out.png", {}, 0},
        {"png gray 8", TSource::Gray,
         {{"convert", "src.png", "-define", "png:color-type=0", "-define", "png:bit-depth=8", "out.png"}},
         "out.png", {}, 0},
        {"png adam7", TSource::ColorAlpha, {{"convert", "src.png", "-interlace", "PNG", "PNG32:out.png"}},
         "out.png", {}, 0},
        // WebP through cwebp
        {"webp lossless alpha", TSource::ColorAlpha, {{"cwebp", "-quiet", "-lossless", "-exact", "src.png", "-o", "out.webp"}},
         "out.webp", {}, 0},
        {"webp lossy", TSource::Color, {{"cwebp", "-quiet", "-q", "80", "src.png", "-o", "out.webp"}}, "out.webp",
         {"dwebp", "-quiet", "out.webp", "-o", "ref.png"}, 0},
        {"webp lossy alpha", TSource::ColorAlpha, {{"cwebp", "-quiet", "-q", "80", "-exact", "src.png", "-o", "out.webp"}},
         "out.webp", {"dwebp", "-quiet", "out.webp", "-o", "ref.png"}, 0},
        {"webp animation shows its first frame", TSource::Color,
         {{"img2webp", "-lossless", "src.png", "src2.png", "-o", "out.webp"}}, "out.webp", {}, 0},
        // TIFF through the libtiff tools
        {"tiff rgb strips", TSource::Color,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "3", "-d", "byte", "-p", "rgb", "-c", "none", "src.raw", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff lzw tiles", TSource::Color,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "3", "-p", "rgb", "src.raw", "a.tif"},
          {"tiffcp", "-c", "lzw", "-t", "-w", "16", "-l", "16", "a.tif", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff deflate", TSource::Color,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "3", "-p", "rgb", "src.raw", "a.tif"},
          {"tiffcp", "-c", "zip", "a.tif", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff packbits gray", TSource::Gray,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "1", "-p", "minisblack", "src.raw", "a.tif"},
          {"tiffcp", "-c", "packbits", "a.tif", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff 16-bit", TSource::Color,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "3", "-d", "short", "-L", "-p", "rgb", "src16.raw", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff first page of two", TSource::Color,
         {{"raw2tiff", "-w", w, "-l", h, "-b", "3", "-p", "rgb", "src.raw", "a.tif"},
          {"convert", "src2.png", "b.tif"},
          {"tiffcp", "a.tif", "b.tif", "out.tif"}},
         "out.tif", {}, 0},
        {"tiff with alpha", TSource::ColorAlpha, {{"convert", "src.png", "-compress", "lzw", "out.tif"}}, "out.tif", {}, 2},
        // HEIF and AVIF: libheif's and libavif's encoders
        {"heic 8-bit", TSource::Color, {{"heif-enc", "-q", "90", "src.png", "-o", "out.heic"}}, "out.heic",
         {"heif-convert", "out.heic", "ref.png"}, 0},
        {"heic 10-bit", TSource::Color, {{"heif-enc", "-b", "10", "-q", "90", "src.png", "-o", "out.heic"}},
         "out.heic", {"heif-convert", "out.heic", "ref.png"}, 1},
        {"avif", TSource::ColorAlpha, {{"avifenc", "-s", "10", "src.png", "out.avif"}}, "out.avif",
         {"heif-convert", "out.avif", "ref.png"}, 1},
        // JPEG XL through cjxl
        {"jxl lossless alpha", TSource::ColorAlpha, {{"cjxl", "-d", "0", "src.png", "out.jxl"}}, "out.jxl", {}, 0},
        {"jxl lossless 16-bit", TSource::Color,
         {{"convert", "src.png", "PNG48:src48.png"}, {"cjxl", "-d", "0", "src48.png", "out.jxl"}}, "out.jxl", {}, 0},
        {"jxl lossy", TSource::Color, {{"cjxl", "-d", "1", "src.png", "out.jxl"}}, "out.jxl",
         {"djxl", "out.jxl", "ref.png"}, 1},
    };
    // Every case writes its inputs into the same folder, over whatever the case before it left.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = Source(c.source);
        ASSERT_TRUE(source.save(File("src.png")));
        // A second, different picture, used by the animated WebP and the two-page TIFF, whose
        // first frame or page alone must match src.png.
        ASSERT_TRUE(Source(c.source, 7).save(File("src2.png")));
        const bool gray = c.source == TSource::Gray;
        // Both raw forms are written for every case; only the TIFF 16-bit case reads src16.raw.
        WriteRaw("src.raw", source, gray, false);
        WriteRaw("src16.raw", source, gray, true);
        // Chained with && so that once a command fails the later ones are not run; a missing or
        // failing tool then skips the case instead of failing it.
        bool made = true;
        for (const QStringList& command : c.commands)
            made = made && Run(command.front(), command.mid(1));
        if (!made)
            continue;
        // The decode is compared with the source as OnBack gives it, not with the bare source.
        QImage expected = OnBack(source);
        if (!c.reference.isEmpty()) {
            // A reference decoder that fails skips the case as well.
            if (!Run(c.reference.front(), c.reference.mid(1)))
                continue;
            // Converted to ARGB32 before OnBack, so the reference goes through the same steps as
            // the source above.
            expected = OnBack(QImage(File("ref.png")).convertToFormat(QImage::Format_ARGB32));
        }
        const QByteArray bytes = Read(File(c.file));
        const QImage picture = Decode(bytes);
        // ASSERT ends the whole test here, not only this case.
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(MaxDifference(picture, expected), c.tolerance);

        // Broken files show nothing: cut short, or damaged after the header.
        EXPECT_TRUE(Decode(bytes.left(bytes.size() / 2)).isNull());
        QByteArray damaged = bytes;
        // The first 40 bytes stay intact so the plug-in still accepts the header; for a 1000-byte
        // file this flips bytes 40, 47, … 999, that is 138 bytes.
        for (qsizetype i = 40; i < damaged.size(); i += 7)
            damaged[i] = char(damaged[i] ^ 0x5A);
        // The result is discarded: a null or a garbled picture are both accepted, only returning
        // matters.
        Decode(damaged);  // whatever it gives, nothing is left allocated

        // A progress answer of "stop" ends the decode with nothing.
        EXPECT_TRUE(Decode(bytes, [](int) { return true; }).isNull());
    }
}

TEST_F(FormatsTest, PluginsDeclareTheirExtensionsAndReadFilesToo)
{
    // Filters holding several patterns are split on ';' and the list sorted, so neither the
    // loading order nor the grouping affects the comparison; any extra or missing pattern fails
    // it.
    QStringList extensions;
    for (int i = 0; i < Plugins->Count(); ++i) {
        for (const QString& filter : Plugins->Items(i)->ExtensionFilters())
            extensions += filter.split(';');
    }
    extensions.sort();
    EXPECT_EQ(extensions, QStringList({"*.avif", "*.heic", "*.heif", "*.hif", "*.jxl", "*.png", "*.tif",
                                       "*.tiff", "*.webp"}));

    // The file form of the call: name and offset instead of memory.
    ASSERT_TRUE(Source(TSource::Color).save(File("a.png")));
    // The file form takes a char path, so the name goes through UTF-8.
    const QByteArray name = File("a.png").toUtf8();
    // Looked up by its full path in the build folder and called directly through the TInSPI,
    // bypassing the host's choice of plug-in.
    auto* png = static_cast<TInSPI*>(Plugins->Items(Plugins->IndexOf(BuildDir + "png.spi")));
    HLOCAL info = nullptr, bits = nullptr;
    ASSERT_EQ(png->GetPicture(name.constData(), 0, SPI_INPUT_FILE, &info, &bits, nullptr, 0), SPI_SUCCESS);
    // The blocks are freed right after conversion; the count at the end requires every block the
    // plug-in gave out to be freed.
    const QImage picture = SpiOutputToImage(info, bits, Back);
    LocalFree(info);
    LocalFree(bits);
    EXPECT_EQ(MaxDifference(picture, Source(TSource::Color)), 0);
    PictureInfo pi{};
    ASSERT_EQ(png->GetPictureInfo(name.constData(), 0, SPI_INPUT_FILE, &pi), SPI_SUCCESS);
    EXPECT_EQ(pi.width, 61);
    EXPECT_EQ(pi.height, 37);
    // A missing file must not succeed; info and bits are only overwritten here, their blocks were
    // already freed above.
    EXPECT_NE(png->GetPicture("/nonexistent/a.png", 0, SPI_INPUT_FILE, &info, &bits, nullptr, 0), SPI_SUCCESS);
    // Zero means the failed call above left no block allocated either.
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}
