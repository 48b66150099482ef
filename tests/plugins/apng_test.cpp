// APNG through our PNG plug-in's frame exports: animations that Pillow
// writes, with every dispose and blend rule, compared frame by frame with
// what apngdis composes of them (Pillow's own reading blends half
// transparent frames wrongly); then files written chunk by chunk
// (make_apng.py) whose pixels are known, including broken and hostile ones.

#include <numeric>

#include "PluginFrames.h"

namespace {

// Holds one PNG plug-in accessor shared by all of a test's cases, and a way to build APNG files
// byte by byte from a JSON description.
class ApngTest : public TFrameTest {
protected:
    // Every set a test opens goes through this accessor; a set reports Opened from the open, Info
    // with count, size and play count, and Result from its latest Frame call.
    TPluginFrames Png{"png.spi"};

    // make_apng.py's file of the description.
    QByteArray Crafted(const char* json)
    {
        // The script is given the output path and the JSON. Every call rewrites the same c.png, so
        // one file must be read before the next is made. A failed run returns an empty array,
        // which callers assert against.
        if (!Run("/usr/bin/python3", {Script("make_apng.py"), File("c.png"), QString::fromUtf8(json)}))
            return {};
        return Read(File("c.png"));
    }
};

// Picture k of an animation: the pattern with a square that moves (and, with
// alpha, is half transparent), so that Pillow writes regions smaller than the
// canvas for the frames after the first.
QImage Picture(TSource kind, int k)
{
    // The pattern is the same in each picture and only the square differs, so the regions Pillow
    // writes after the first stay small.
    QImage image = Source(kind, 0);
    const QRgb mark = kind == TSource::Color ? qRgb(250, 20 * k, 10) : qRgba(250, 20 * k, 10, 90 + 40 * k);
    // For k from 0 to 4 the square spans x 4 + 9k to 19 + 9k and y 5 + 3k to 16 + 3k. At k = 4
    // that is x 40 to 55 and y 17 to 28, inside the 61 × 37 canvas checked below. The alpha 90 +
    // 40k rises to 250 and the green 20k to 80, both within a byte.
    for (int y = 5 + 3 * k; y < 17 + 3 * k; ++y) {
        for (int x = 4 + 9 * k; x < 20 + 9 * k; ++x)
            image.setPixel(x, y, mark);
    }
    return image;
}

// Progress callback whose nonzero return asks the plug-in to stop; the tests expect SPI_ABORT and
// no picture.
int Stop(int, int, intptr_t)
{
    return 1;
}

} // namespace

// Each case writes five pictures as one animation through Pillow, splits it with apngdis, and
// compares the plug-in's frames with apngdis's files.
TEST_F(ApngTest, FramesAreComposedAsApngdisComposesThem)
{
    struct TCase {
        const char* name;
        TSource source;
        QString format;  // PNG, or PNGP for a palette with tRNS
        int disposal, blend;
        bool defaultImage;  // the first picture is outside the animation
        int loop;
    };
    const std::vector<TCase> cases = {
        {"dispose none, blend source", TSource::Color, "PNG", 0, 0, false, 0},
        {"dispose background, blend over", TSource::ColorAlpha, "PNG", 1, 1, false, 3},
        {"dispose previous, blend over", TSource::ColorAlpha, "PNG", 2, 1, false, 1},
        {"palette with transparency, blend over", TSource::BinaryAlpha, "PNGP", 0, 1, false, 2},
        {"default image outside the animation", TSource::ColorAlpha, "PNG", 0, 1, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList pictures;
        for (int k = 0; k < 5; ++k) {
            pictures += QStringLiteral("p%1.png").arg(k);
            ASSERT_TRUE(Picture(c.source, k).save(File(pictures.back())));
        }
        // After the format come the delay of 70 ms, the loop count, the dispose and blend rule for
        // every frame, and whether the first picture is a default image. A failed write or split
        // skips the case.
        if (!Pillow(QStringList{"write", "a.png", c.format, "70", QString::number(c.loop), QString::number(c.disposal),
                                QString::number(c.blend), c.defaultImage ? "1" : "0"}
                    + pictures))
            continue;
        // apngdis writes frame k as f<k + 1>.png (the default image outside
        // the animation as f0.png) and its delay as f<k + 1>.txt.
        if (!Run("apngdis", {"a.png", "f"}))
            continue;
        const QByteArray bytes = Read(File("a.png"));
        // With or without a default image, set frame k is apngdis's f<k + 1>.png, because f0.png
        // is written only for the default image.
        auto reference = [&](int k) { return Reference(QStringLiteral("f%1.png").arg(k + 1)); };
        EXPECT_EQ(QFile::exists(File("f0.png")), c.defaultImage);
        {
            const auto set = Png.Frames(bytes);
            ASSERT_EQ(set->Opened, SPI_SUCCESS);
            // A default image outside the animation is not a frame, so five pictures give four
            // frames.
            ASSERT_EQ(set->Info.count, 5 - (c.defaultImage ? 1 : 0));
            EXPECT_EQ(set->Info.kind, SPI_FRAMES_ANIMATION);
            EXPECT_EQ(set->Info.width, 61);
            EXPECT_EQ(set->Info.height, 37);
            EXPECT_EQ(set->Info.playCount, c.loop);
            // apngdis gives each delay as a fraction of a second; 70/1000 is the 70 ms that every
            // Frame call must also report.
            for (int k = 0; k < set->Info.count; ++k)
                EXPECT_EQ(Read(File(QStringLiteral("f%1.txt").arg(k + 1))).trimmed(), "delay=70/1000");
            // In order, then back and forth as the player and a seek ask.
            std::vector<int> order(size_t(set->Info.count));
            std::iota(order.begin(), order.end(), 0);
            // With five frames the order is 0, 1, 2, 3, 4, then 2, 2, 0, 4, 1: the same frame
            // twice, a return to the start and a jump to the end.
            order.insert(order.end(), {2, 2, 0, set->Info.count - 1, 1});
            for (const int index : order) {
                SCOPED_TRACE(index);
                int32_t delay = -1;
                const QImage frame = set->Frame(index, &delay);
                ASSERT_EQ(set->Result, SPI_SUCCESS);
                EXPECT_EQ(delay, 70);
                EXPECT_LE(MaxDifference(OnBack(frame), reference(index)), 2);  // apngdis rounds "over" its own way
            }
            // The viewer's stop ends a frame with nothing; the set goes on.
            set->Frame(3, nullptr, Stop);
            EXPECT_EQ(set->Result, SPI_ABORT);
            // Asking for frame 3 again after the stop must give the whole composed frame, so a
            // stop must leave nothing half drawn.
            EXPECT_LE(MaxDifference(OnBack(set->Frame(3)), reference(3)), 2);
        }
        // The still picture stays the default image.
        EXPECT_LE(MaxDifference(Decode(bytes), c.defaultImage ? Reference("f0.png") : reference(0)), 1);
        // The set went out of scope at the closing brace above, so no block the plug-in handed out
        // may be left.
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
    }
}

TEST_F(ApngTest, CraftedFilesGiveTheirFramesOrEndCleanly)
{
    constexpr QRgb None = 0;  // transparent black
    // Blue has alpha 128, so it tests blending over red rather than replacing it.
    const QRgb red = qRgba(255, 0, 0, 255), blue = qRgba(0, 0, 255, 128), green = qRgba(0, 255, 0, 255);
    struct TPixel {
        int frame, x, y;
        QRgb expected;
    };
    struct TCase {
        const char* name;
        const char* json;
        int opened, count, plays;
        std::vector<TPixel> pixels;
        std::vector<int> delays;
        std::vector<int> failing;  // frames that fail to decode
    };
    // Four frames on 8 × 6: red everywhere; half transparent blue over it,
    // then restored; green at the corner, then cleared; white at (4, 4).
    const char* rules = R"({"canvas": [8, 6], "plays": 4, "frames": [
        {"rect": [0, 0, 8, 6], "rgba": [255, 0, 0, 255]},
        {"rect": [2, 2, 3, 3], "rgba": [0, 0, 255, 128], "blend": 1, "dispose": 2, "delay": [0, 0]},
        {"rect": [0, 0, 2, 2], "rgba": [0, 255, 0, 255], "dispose": 1, "delay": [5, 0]},
        {"rect": [4, 4, 1, 1], "rgba": [255, 255, 255, 255], "delay": [1, 1000]}]})";
    // In the first case, frame 1 blends blue with alpha 128 over red: red 255 × 127 / 255 = 127
    // and blue 255 × 128 / 255 = 128, giving qRgba(127, 0, 128, 255) at (3, 3). It disposes to the
    // previous canvas, so frame 2 shows red there again. Frame 2's green corner is disposed to
    // transparent black before frame 3. Delay [5, 0] is 50 ms, because a zero denominator means
    // hundredths in APNG, and [1, 1000] is 1 ms.
    const std::vector<TCase> cases = {
        {"blend and dispose rules", rules, SPI_SUCCESS, 4, 4,
         {{0, 0, 0, red}, {0, 3, 3, red}, {1, 0, 0, red}, {1, 3, 3, qRgba(127, 0, 128, 255)}, {1, 1, 1, red},
          {2, 3, 3, red}, {2, 0, 0, green}, {2, 1, 1, green}, {3, 0, 0, None}, {3, 1, 1, None}, {3, 2, 2, red},
          {3, 4, 4, qRgba(255, 255, 255, 255)}},
         {100, 0, 50, 1}, {}},
        {"a first frame disposing to the previous canvas clears it",
         R"({"canvas": [4, 4], "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255], "dispose": 2},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}]})",
         SPI_SUCCESS, 2, 0, {{1, 0, 0, green}, {1, 2, 2, None}}, {100, 100}, {}},
        {"a default image outside the animation is not played",
         R"({"canvas": [4, 4], "separate_default": true, "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [1, 1, 2, 2], "rgba": [0, 0, 255, 128]}]})",
         SPI_SUCCESS, 2, 0, {{0, 0, 0, red}, {1, 1, 1, blue}, {1, 0, 0, red}}, {100, 100}, {}},
        {"a region beyond the canvas ends the frames before it",
         R"({"canvas": [8, 6], "frames": [{"rect": [0, 0, 8, 6], "rgba": [255, 0, 0, 255]},
             {"rect": [1, 1, 2, 2], "rgba": [0, 255, 0, 255]}, {"rect": [6, 4, 4, 4], "rgba": [0, 0, 255, 255]}]})",
         SPI_SUCCESS, 2, 0, {{1, 1, 1, green}}, {}, {}},
        {"with one frame before it, no set",
         R"({"canvas": [8, 6], "frames": [{"rect": [0, 0, 8, 6], "rgba": [255, 0, 0, 255]},
             {"rect": [4294967295, 0, 2, 2], "rgba": [0, 255, 0, 255]}]})",
         SPI_NOT_SUPPORT, 0, 0, {}, {}, {}},
        {"a sequence number out of order ends the frames",
         R"({"canvas": [4, 4], "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}, {"rect": [0, 0, 1, 1], "rgba": [0, 0, 255, 255], "sequence": 9}]})",
         SPI_SUCCESS, 2, 0, {{1, 0, 0, green}}, {}, {}},
        {"a damaged chunk (bad CRC) ends the frames",
         R"({"canvas": [4, 4], "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}, {"rect": [0, 0, 1, 1], "rgba": [0, 0, 255, 255], "bad_crc": true}]})",
         SPI_SUCCESS, 2, 0, {{1, 0, 0, green}}, {}, {}},
        {"a file cut short in frame 2 keeps frames 0 and 1",
         R"({"canvas": [4, 4], "cut_in_frame": 2, "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}, {"rect": [0, 0, 4, 4], "rgba": [0, 0, 255, 255]}]})",
         SPI_SUCCESS, 2, 0, {{1, 0, 0, green}, {1, 1, 1, red}}, {}, {}},
        {"undecodable data fails that frame; a whole-canvas frame after it plays",
         R"({"canvas": [4, 4], "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255], "bad_data": true}, {"rect": [0, 0, 4, 4], "rgba": [0, 0, 255, 128]}]})",
         SPI_SUCCESS, 3, 0, {{0, 0, 0, red}, {2, 0, 0, blue}, {0, 1, 1, red}}, {}, {1}},
        {"more frames announced than held",
         R"({"canvas": [4, 4], "announce": 2000000000, "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}, {"rect": [1, 1, 1, 1], "rgba": [0, 255, 0, 255]}]})",
         SPI_SUCCESS, 3, 0, {{2, 0, 0, green}, {2, 1, 1, green}}, {}, {}},
        {"frames beyond those announced are not played",
         R"({"canvas": [4, 4], "announce": 2, "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}, {"rect": [1, 1, 1, 1], "rgba": [0, 255, 0, 255]}]})",
         SPI_SUCCESS, 2, 0, {{1, 1, 1, red}}, {}, {}},
        {"no frames announced", R"({"canvas": [4, 4], "announce": 0, "frames": [{"rect": [0, 0, 4, 4], "rgba": [255, 0, 0, 255]},
             {"rect": [0, 0, 1, 1], "rgba": [0, 255, 0, 255]}]})",
         SPI_NOT_SUPPORT, 0, 0, {}, {}, {}},
        {"more frames than the viewer takes",
         R"({"canvas": [1, 1], "frames": [{"rect": [0, 0, 1, 1], "rgba": [9, 9, 9, 255], "repeat": 100001}]})",
         SPI_SUCCESS, SPI_MAX_FRAMES, 0, {{SPI_MAX_FRAMES - 1, 0, 0, qRgba(9, 9, 9, 255)}}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Crafted(c.json);
        ASSERT_FALSE(bytes.isEmpty());
        const auto set = Png.Frames(bytes);
        // For cases that must not open, only the code is compared and Info is not read.
        ASSERT_EQ(set->Opened, c.opened);
        if (c.opened != SPI_SUCCESS)
            continue;
        EXPECT_EQ(set->Info.count, c.count);
        EXPECT_EQ(set->Info.playCount, c.plays);
        // Delays are checked only where a case lists them, from frame 0 on; an empty list checks
        // none.
        for (size_t k = 0; k < c.delays.size(); ++k) {
            int32_t delay = -1;
            set->Frame(int32_t(k), &delay);
            EXPECT_EQ(delay, c.delays[k]) << "frame " << k;
        }
        // A failing frame gives a null picture and a non-success Result, while the frames around
        // it are checked through the pixels below.
        for (const int k : c.failing) {
            EXPECT_TRUE(set->Frame(k).isNull());
            EXPECT_NE(set->Result, SPI_SUCCESS);
        }
        for (const TPixel& p : c.pixels) {
            const QImage frame = set->Frame(p.frame);
            ASSERT_EQ(set->Result, SPI_SUCCESS) << "frame " << p.frame;
            // Every frame fills the whole canvas, even when its region is one pixel. QImage::pixel
            // returns ARGB, so transparent black compares as 0.
            EXPECT_EQ(frame.size(), QSize(set->Info.width, set->Info.height));
            EXPECT_EQ(frame.pixel(p.x, p.y), p.expected) << "frame " << p.frame << " at " << p.x << ", " << p.y;
        }
        // Past the end is refused.
        EXPECT_TRUE(set->Frame(set->Info.count).isNull());
    }
    // Each set is released as its loop iteration ends, so by here no block from any case may
    // remain.
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(ApngTest, StillPicturesAreNoFrameSet)
{
    ASSERT_TRUE(Source(TSource::ColorAlpha).save(File("still.png")));
    const QByteArray still = Read(File("still.png"));
    // A PNG without animation control opens no frame set.
    EXPECT_EQ(Png.Frames(still)->Opened, SPI_NOT_SUPPORT);
    // Forty bytes hold the 8-byte signature and the 25-byte IHDR chunk, then cut into the next
    // chunk.
    EXPECT_EQ(Png.Frames(still.left(40))->Opened, SPI_NOT_SUPPORT);
    // Bytes that are not a PNG at all get the same code rather than an error from the decoder.
    EXPECT_EQ(Png.Frames(QByteArray("not a picture at all"))->Opened, SPI_NOT_SUPPORT);
}
