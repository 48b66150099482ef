// Our TIFF plug-in over the ways a TIFF may store its raster: strips or
// tiles (with partial tiles at the right and bottom), samples interleaved or
// in planes, 8 or 16 bits, with or without alpha, compressed or not, and the
// eight orientations. Each file is made by ImageMagick, tiffcp and tiffset at
// test time and compared with what libtiff's own tiff2rgba or ImageMagick's
// -auto-orient makes of it.

#include "PluginTest.h"

#include "decode/LoadSlot.h"

namespace {

class TiffTest : public TPluginTest {};

// 37 × 23 in 16 × 16 tiles leaves partial tiles on both edges; strips of
// 5 rows leave a partial last strip.
const QSize Size(37, 23);

} // namespace

TEST_F(TiffTest, EveryRasterLayoutShowsWhatTiff2rgbaShows)
{
    for (const bool alpha : {false, true}) {
        for (const int bits : {8, 16}) {
            for (const bool tiles : {false, true}) {
                for (const bool planes : {false, true}) {
                    for (const char* compression : {"none", "zip"}) {
                        const QString name = QStringLiteral("%1 %2 %3-bit %4 %5")
                                                 .arg(tiles ? "tiles" : "strips", planes ? "planar" : "contiguous")
                                                 .arg(bits)
                                                 .arg(alpha ? "RGBA" : "RGB", compression);
                        SCOPED_TRACE(name.toStdString());
                        ASSERT_TRUE(Source(alpha ? TSource::ColorAlpha : TSource::Color, 0, Size).save(File("src.png")));
                        // ImageMagick lays the planes out (tiffcp cannot for 16 bits),
                        // tiffcp the strips or tiles and the compression.
                        QStringList layout = {"-c", compression};
                        layout += tiles ? QStringList{"-t", "-w", "16", "-l", "16"} : QStringList{"-s", "-r", "5"};
                        if (!RunAll({{"convert", "src.png", "-depth", QString::number(bits), "-type",
                                      alpha ? "TrueColorAlpha" : "TrueColor", "-interlace", planes ? "plane" : "none",
                                      "-compress", "none", "a.tif"},
                                     QStringList{"tiffcp"} + layout + QStringList{"a.tif", "out.tif"},
                                     {"tiff2rgba", "-c", "none", "out.tif", "ref.tif"},
                                     {"convert", "ref.tif", "ref.png"}}))
                            continue;
                        const QImage picture = Decode(Read(File("out.tif")));
                        ASSERT_EQ(picture.size(), Size);
                        // tiff2rgba's alpha is premultiplied, ours straight.
                        EXPECT_LE(MaxDifference(picture, Reference("ref.png")), alpha ? 2 : 0);
                    }
                }
            }
        }
    }
}

TEST_F(TiffTest, EveryOrientationShowsThePictureUpright)
{
    // Taller than the plug-in's bands of rows, so that a band put in the
    // wrong place shows.
    const QSize stored(45, 150);
    struct TStorage {
        const char* name;
        TSource source;
        QStringList convert;  // ImageMagick's options for a.tif
        QStringList tiffcp;
        int tolerance;
    };
    const std::vector<TStorage> storages = {
        {"strips RGB", TSource::Color, {"-depth", "8", "-type", "TrueColor"}, {"-c", "lzw", "-s", "-r", "7"}, 0},
        {"tiles 16-bit RGBA planar", TSource::ColorAlpha,
         {"-depth", "16", "-type", "TrueColorAlpha", "-interlace", "plane"}, {"-c", "zip", "-t", "-w", "16", "-l", "16"}, 2},
    };
    auto* tiff = static_cast<TInSPI*>(Plugins->Items(Plugins->IndexOf(BuildDir + "tiff.spi")));
    ASSERT_NE(tiff, nullptr);
    const TPluginExtensions extensions({".tif"});
    for (const TStorage& storage : storages) {
        ASSERT_TRUE(Source(storage.source, 0, stored).save(File("src.png")));
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(storage.name) + ", orientation " + std::to_string(orientation));
            const QString value = QString::number(orientation);
            if (!RunAll({QStringList{"convert", "src.png"} + storage.convert + QStringList{"-compress", "none", "a.tif"},
                         QStringList{"tiffcp"} + storage.tiffcp + QStringList{"a.tif", "out.tif"},
                         {"tiffset", "-s", "274", value, "out.tif"},
                         {"convert", "out.tif", "-auto-orient", "ref.png"}}))
                continue;
            const QImage expected = Reference("ref.png");
            const QSize upright = orientation >= 5 ? stored.transposed() : stored;
            ASSERT_EQ(expected.size(), upright);
            const QByteArray bytes = Read(File("out.tif"));
            PictureInfo info{};
            ASSERT_EQ(tiff->GetPictureInfo(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info), SPI_SUCCESS);
            EXPECT_EQ(QSize(info.width, info.height), upright);
            EXPECT_LE(MaxDifference(Decode(bytes), expected), storage.tolerance);

            // The viewer's own turning from a photo's orientation leaves a
            // TIFF as the plug-in delivers it.
            TDecodeParams params;
            params.SusieExtensions = &extensions;
            params.Plugins = Plugins.get();
            params.BackColor = Back;
            params.AutoRotate = true;
            TBufImage slot;
            LoadSlot(&slot, File("out.tif"), params);
            EXPECT_LE(MaxDifference(slot.Bitmap, expected), storage.tolerance);
        }
    }
}
