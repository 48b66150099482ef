// Our TIFF plug-in over the ways a TIFF may store its raster: strips or
// tiles (with partial tiles at the right and bottom), samples interleaved or
// in planes, 8 or 16 bits, with or without alpha, compressed or not. Each
// file is made by ImageMagick and tiffcp at test time and compared with what
// libtiff's own tiff2rgba makes of it.

#include "PluginTest.h"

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
