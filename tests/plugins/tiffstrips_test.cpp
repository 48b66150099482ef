// The TIFF plug-in's strip reader (strips decoded on several threads, rows
// put straight into the picture) against libtiff's RGBA interface on the
// same files: compressions, predictors, strip heights, grey and RGB, the
// orientations, a later page, the layouts the strip reader leaves to the
// RGBA interface, and damaged files. One thread and two give the same
// bytes as the RGBA interface (but for a strip that the RGBA interface
// leaves unwritten), and nothing is left allocated.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

#include "TiffRead.h"
#include "TiffStrips.h"
#include "decode/LocalMemory.h"

namespace {

struct TResult {
    int Code = SPI_OTHER_ERROR;
    int64_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};

// Reads page `page` of the data on a fresh handle: threads 0 through the
// RGBA interface, else through ReadPicture on that many threads.
TResult ReadPage(const QByteArray& bytes, int page, int threads, SPI_PROGRESS progress = nullptr)
{
    TResult result;
    {
        TiffRead::TSource source{reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()), 0};
        TIFF* tiff = TiffRead::Open(source);
        if (!tiff || (page > 0 && !TIFFSetDirectory(tiff, tdir_t(page)))) {
            if (tiff)
                TIFFClose(tiff);
            return result;
        }
        PluginKit::TOutput out(progress, 0);
        result.Code = threads == 0 ? TiffRead::ReadRgba(tiff, out) : TiffRead::ReadPicture(tiff, out, threads);
        TIFFClose(tiff);
        result.Width = out.Width;
        result.Height = out.Height;
        if (result.Code == SPI_SUCCESS)
            result.Pixels.assign(out.Row(0), out.Row(0) + out.Stride() * out.Height);
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
    return result;
}

bool Describes(const QByteArray& bytes, int page)
{
    TiffRead::TSource source{reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()), 0};
    TIFF* tiff = TiffRead::Open(source);
    const bool described = tiff && (page == 0 || TIFFSetDirectory(tiff, tdir_t(page))) && TiffStrips::Describe(tiff);
    if (tiff)
        TIFFClose(tiff);
    return described;
}

class TiffStripsTest : public ::testing::Test {
protected:
    QString File(const QString& name) const { return Dir.path() + "/" + name; }

    bool Run(const QStringList& command)
    {
        QProcess p;
        p.setWorkingDirectory(Dir.path());
        p.start(command.front(), command.mid(1));
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << command.join(' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QByteArray Read(const QString& name) const
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A noisy picture of odd size, so that predictors and partial strips show.
    void SetUp() override
    {
        ASSERT_TRUE(Run({"convert", "-size", "97x61", "plasma:", "+noise", "Random", "src.miff"}));
        ASSERT_TRUE(Run({"convert", "-size", "97x61", "gradient:red-blue", "+noise", "Gaussian", "other.miff"}));
    }

    QTemporaryDir Dir;
};

struct TCase {
    const char* name;
    QStringList convert;  // ImageMagick's options writing a.tif from src.miff
    QStringList tiffcp;   // then tiffcp's, writing out.tif (none: a.tif as it is)
    QStringList tiffset;  // then tiffset's on out.tif, if any
    bool strips;          // whether the strip reader takes it
};

TEST_F(TiffStripsTest, OneThreadAndTwoDeliverWhatTheRgbaInterfaceDelivers)
{
    const QStringList rgb = {"-type", "TrueColor", "-depth", "8"};
    const QStringList grey = {"-type", "Grayscale", "-depth", "8"};
    std::vector<TCase> cases = {
        {"RGB, LZW, horizontal predictor, 7-row strips", rgb, {"-c", "lzw:2", "-r", "7"}, {}, true},
        {"RGB, LZW, no predictor, 1-row strips", rgb, {"-c", "lzw", "-r", "1"}, {}, true},
        {"RGB, deflate, predictor, one strip", rgb, {"-c", "zip:2", "-r", "61"}, {}, true},
        {"RGB, uncompressed, 5-row strips", rgb, {"-c", "none", "-r", "5"}, {}, true},
        {"RGB, PackBits, 8-row strips", rgb, {"-c", "packbits", "-r", "8"}, {}, true},
        {"grey, LZW, predictor", grey, {"-c", "lzw:2", "-r", "6"}, {}, true},
        {"grey with 0 as white", grey, {"-c", "lzw", "-r", "6"}, {"-s", "262", "0"}, true},
        {"RGB 16-bit", {"-type", "TrueColor", "-depth", "16"}, {"-c", "lzw", "-r", "7"}, {}, false},
        {"RGBA", {"-type", "TrueColorAlpha", "-depth", "8"}, {"-c", "lzw", "-r", "7"}, {}, false},
        {"RGB in tiles", rgb, {"-c", "lzw", "-t", "-w", "16", "-l", "16"}, {}, false},
        {"RGB in planes", rgb + QStringList{"-interlace", "plane"}, {"-c", "lzw", "-r", "7"}, {}, false},
        {"palette", {"-type", "Palette", "-depth", "8"}, {"-c", "lzw", "-r", "7"}, {}, false},
        {"JPEG YCbCr", rgb, {"-c", "jpeg", "-r", "16"}, {}, false},
    };
    for (int orientation = 2; orientation <= 8; ++orientation)
        cases.push_back(
            {"orientation", rgb, {"-c", "lzw:2", "-r", "7"}, {"-s", "274", QString::number(orientation)}, true});

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.tiffset.join(' ')).toStdString());
        ASSERT_TRUE(Run(QStringList{"convert", "src.miff"} + c.convert + QStringList{"-compress", "none", "a.tif"}));
        ASSERT_TRUE(Run(QStringList{"tiffcp"} + c.tiffcp + QStringList{"a.tif", "out.tif"}));
        if (!c.tiffset.isEmpty()) {
            ASSERT_TRUE(Run(QStringList{"tiffset"} + c.tiffset + QStringList{"out.tif"}));
        }
        const QByteArray bytes = Read("out.tif");
        EXPECT_EQ(Describes(bytes, 0), c.strips);
        const TResult rgba = ReadPage(bytes, 0, 0);
        ASSERT_EQ(rgba.Code, SPI_SUCCESS);
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(threads);
            const TResult strips = ReadPage(bytes, 0, threads);
            EXPECT_EQ(strips.Code, rgba.Code);
            EXPECT_EQ(strips.Width, rgba.Width);
            EXPECT_EQ(strips.Height, rgba.Height);
            EXPECT_TRUE(strips.Pixels == rgba.Pixels);
        }
    }
}

// The further threads open handles of their own: they must read the page
// asked for, not the first.
TEST_F(TiffStripsTest, ALaterPageIsReadOnEveryThread)
{
    ASSERT_TRUE(Run({"convert", "src.miff", "other.miff", "-type", "TrueColor", "-depth", "8", "-compress", "none",
                     "a.tif"}));
    ASSERT_TRUE(Run({"tiffcp", "-c", "lzw:2", "-r", "4", "a.tif", "out.tif"}));
    const QByteArray bytes = Read("out.tif");
    ASSERT_TRUE(Describes(bytes, 1));
    const TResult rgba = ReadPage(bytes, 1, 0);
    ASSERT_EQ(rgba.Code, SPI_SUCCESS);
    EXPECT_FALSE(rgba.Pixels == ReadPage(bytes, 0, 0).Pixels);
    const TResult strips = ReadPage(bytes, 1, 2);
    EXPECT_EQ(strips.Code, SPI_SUCCESS);
    EXPECT_TRUE(strips.Pixels == rgba.Pixels);
}

// Damage in the strips or a file cut short: whatever the RGBA interface
// makes of it (it carries on past a bad strip), the strip reader makes too.
TEST_F(TiffStripsTest, DamagedStripsEndAsTheRgbaInterfaceEndsThem)
{
    ASSERT_TRUE(Run({"convert", "src.miff", "-type", "TrueColor", "-depth", "8", "-compress", "none", "a.tif"}));
    ASSERT_TRUE(Run({"tiffcp", "-c", "lzw:2", "-r", "4", "a.tif", "out.tif"}));
    const QByteArray sound = Read("out.tif");
    QByteArray garbled = sound;
    for (qsizetype i = garbled.size() * 2 / 5; i < garbled.size() * 2 / 5 + 300; ++i)
        garbled[i] = char(garbled[i] ^ (i * 37 + 11));
    // tiffcp writes the strips first and the directory last.
    QByteArray cut = sound;
    cut.remove(sound.size() / 3, sound.size() / 4);
    const std::pair<const char*, QByteArray> files[] = {{"garbled strip", garbled}, {"strips cut out", cut}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const TResult rgba = ReadPage(bytes, 0, 0);
        for (const int threads : {1, 2}) {
            const TResult strips = ReadPage(bytes, 0, threads);
            EXPECT_EQ(strips.Code, rgba.Code);
            EXPECT_TRUE(strips.Pixels == rgba.Pixels);
        }
    }
}

// A strip whose stream inflates to more than the strip holds counts as read,
// but nothing of it is written: it shows what its buffer held, which the RGBA
// interface fills with the strip before. The strip reader gives such a strip
// zeros, the same on any number of threads.
TEST_F(TiffStripsTest, AnOverlongStripReadsTheSameOnOneThreadAndTwo)
{
    ASSERT_TRUE(Run({"convert", "src.miff", "-type", "TrueColor", "-depth", "8", "-compress", "none", "a.tif"}));
    ASSERT_TRUE(Run({"tiffcp", "-c", "zip:2", "-r", "4", "a.tif", "out.tif"}));
    ASSERT_TRUE(Run({"/usr/bin/python3", PLUGIN_TEST_SCRIPTS "overlong_strip.py", "out.tif", "3"}));
    const QByteArray bytes = Read("out.tif");
    const TResult one = ReadPage(bytes, 0, 1);
    const TResult two = ReadPage(bytes, 0, 2);
    ASSERT_EQ(one.Code, SPI_SUCCESS);
    EXPECT_EQ(two.Code, SPI_SUCCESS);
    EXPECT_TRUE(one.Pixels == two.Pixels);
}

int Stop(int, int, intptr_t)
{
    return 1;
}

TEST_F(TiffStripsTest, StopEndsEveryThreadWithNothingLeft)
{
    ASSERT_TRUE(Run({"convert", "src.miff", "-type", "TrueColor", "-depth", "8", "-compress", "none", "a.tif"}));
    ASSERT_TRUE(Run({"tiffcp", "-c", "lzw:2", "-r", "2", "a.tif", "out.tif"}));
    EXPECT_EQ(ReadPage(Read("out.tif"), 0, 2, Stop).Code, SPI_ABORT);
}

} // namespace
