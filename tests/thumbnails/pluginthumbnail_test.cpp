// Thumbnails of plug-in formats through the real plug-ins: a HEIC's
// thumbnail item serves when it is at least the thumbnail's size, so the
// picture itself is not decoded; smaller, the picture is. The thumbnail item
// is magenta and the picture green, to tell which one was taken.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "decode/LocalMemory.h"
#include "decode/PluginLoad.h"
#include "thumbnails/ThumbnailMaker.h"

namespace {

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
        && std::abs(a.blue() - b.blue()) < 40;
}

TEST(PluginThumbnail, AThumbnailItemBigEnoughIsTheThumbnail)
{
    LocalFree(nullptr);  // the plug-ins bind to the host's memory functions
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage green(1200, 800, QImage::Format_RGB32);
    green.fill(QColor(30, 200, 30));
    ASSERT_TRUE(green.save(dir.filePath("green.png")));
    QImage magenta(300, 200, QImage::Format_RGB32);  // halved: 150 × 100
    magenta.fill(QColor(240, 0, 240));
    ASSERT_TRUE(magenta.save(dir.filePath("magenta.png")));
    QDir().mkpath(dir.filePath("photos"));
    const QString heic = dir.filePath("photos/a.heic");
    QProcess maker;
    maker.start(QStringLiteral(MAKE_HEIC_THUMBNAIL), {dir.filePath("green.png"), dir.filePath("magenta.png"), heic});
    ASSERT_TRUE(maker.waitForFinished(60000) && maker.exitCode() == 0);

    TPluginLoad load(QStringLiteral(ZORVIN_SPI_DIR), {}, QString());
    const TLoadedPlugins loaded = load.Take();
    ASSERT_TRUE(loaded.Plugins);
    TPluginExtensions extensions;
    extensions.Publish(*loaded.Extensions);
    TDecodeParams params;
    params.SusieExtensions = &extensions;
    params.Plugins = loaded.Plugins.get();
    const TThumbnailMaker thumbnails(TThumbnailCache(dir.filePath("thumbnails")), params);

    const struct {
        TThumbSize Size;
        QSize Expected;
        QColor Colour;
    } cases[] = {
        {TThumbSize::Normal, {128, 85}, QColor(240, 0, 240)},  // the 150 × 100 item serves
        {TThumbSize::Large, {256, 170}, QColor(30, 200, 30)},  // too small: the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ThumbPixels(c.Size));
        const TThumbnail made = thumbnails.Make(heic, c.Size);
        ASSERT_EQ(made.Outcome, TThumbOutcome::Made);
        EXPECT_EQ(made.Image.size(), c.Expected);
        EXPECT_TRUE(Near(made.Image.pixelColor(c.Expected.width() / 2, c.Expected.height() / 2), c.Colour));
    }
}

} // namespace
