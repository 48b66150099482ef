// The PNG plug-in's fast path (the IDAT stream inflated whole, rows
// unfiltered and converted straight into the picture) against libpng's
// reading of the same files: every colour type and bit depth, tRNS, short
// palettes, odd widths, every filter, IDAT in pieces, ImageMagick's adaptive
// filters and interlacing, and broken streams. Same result, same bytes,
// nothing left allocated.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "PngRead.h"
#include "decode/LocalMemory.h"

namespace {

struct TResult {
    int Code = SPI_OTHER_ERROR;
    int64_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};

using TDecoder = int (*)(const uint8_t*, size_t, PluginKit::TOutput&, PluginKit::TOutput*);

TResult DecodeWith(TDecoder decode, const QByteArray& bytes, SPI_PROGRESS progress = nullptr)
{
    TResult result;
    {
        PluginKit::TOutput out(progress, 0);
        result.Code = decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), out, nullptr);
        result.Width = out.Width;
        result.Height = out.Height;
        if (result.Code == SPI_SUCCESS)
            result.Pixels.assign(out.Row(0), out.Row(0) + out.Stride() * out.Height);
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
    return result;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(PngRowsTest, FastPathDeliversWhatLibpngDelivers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Tool("/usr/bin/python3", {PLUGIN_TEST_SCRIPTS "make_png_rows.py", dir.path()}));
    // ImageMagick's own choice of filters per row, and Adam7, on a noisy RGB picture.
    const QString noise = dir.path() + "/noise.miff";
    ASSERT_TRUE(Tool("convert", {"-size", "97x41", "plasma:", "+noise", "Random", noise}));
    ASSERT_TRUE(
        Tool("convert", {noise, "-define", "png:compression-filter=5", dir.path() + "/ok-magick-adaptive.png"}));
    ASSERT_TRUE(Tool("convert", {noise, "-interlace", "PNG", dir.path() + "/ok-magick-interlaced.png"}));
    ASSERT_TRUE(Tool("convert", {noise, "-depth", "16", "-alpha", "set", "-channel", "A", "-evaluate", "set", "60%",
                                 "+channel", "-interlace", "PNG", dir.path() + "/ok-magick-interlaced-rgba16.png"}));

    const QStringList names = QDir(dir.path()).entryList({"*.png"}, QDir::Files);
    ASSERT_GT(names.size(), 80);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = Read(dir.path() + "/" + name);
        const TResult libpng = DecodeWith(PngRead::DecodeWithLibpng, bytes);
        const TResult fast = DecodeWith(PngRead::Decode, bytes);
        if (name.startsWith("ok-")) {
            EXPECT_EQ(libpng.Code, SPI_SUCCESS);
        } else if (name.startsWith("fail-")) {
            EXPECT_NE(libpng.Code, SPI_SUCCESS);
        }
        EXPECT_EQ(fast.Code, libpng.Code);
        EXPECT_EQ(fast.Width, libpng.Width);
        EXPECT_EQ(fast.Height, libpng.Height);
        EXPECT_TRUE(fast.Pixels == libpng.Pixels);
    }
}

int Stop(int, int, intptr_t)
{
    return 1;
}

TEST(PngRowsTest, StopEndsTheFastPathWithNothingLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Tool("/usr/bin/python3", {PLUGIN_TEST_SCRIPTS "make_png_rows.py", dir.path()}));
    const QByteArray bytes = Read(dir.path() + "/ok-ct2-8bit-61x13.png");
    EXPECT_EQ(DecodeWith(PngRead::Decode, bytes, Stop).Code, SPI_ABORT);
    EXPECT_EQ(DecodeWith(PngRead::DecodeWithLibpng, bytes, Stop).Code, SPI_ABORT);
}

} // namespace
