// The viewer's decode of plug-in animations: after a plug-in read the
// picture, its frame exports give the slot an animation like a GIF's, held
// within the frame budget, streamed beyond it, and a single picture when
// even streaming does not fit or the data holds one frame or pages.

#include "PluginTest.h"

#include "decode/DecodePicture.h"
#include "decode/PluginFrames.h"

#include <future>
#include <thread>

namespace {

// Writes an animation of the pictures with Pillow (the system's Python has
// it): "OUT FORMAT LOOP DURATIONS FRAME...".
const char* const WriteScript = R"(
import sys
from PIL import Image
out, fmt, loop = sys.argv[1], sys.argv[2], int(sys.argv[3])
durations = [int(d) for d in sys.argv[4].split(',')]
frames = [Image.open(f).convert('RGBA') for f in sys.argv[5:]]
extra = {'lossless': True, 'quality': 100, 'method': 0} if fmt == 'WEBP' else {}
if fmt == 'TIFF':
    frames[0].save(out, format=fmt, save_all=True, append_images=frames[1:])
else:
    frames[0].save(out, format=fmt, save_all=True, append_images=frames[1:], duration=durations,
                   loop=loop, **extra)
)";

constexpr int FrameCount = 5;
const QList<int> Delays{100, 200, 300, 40, 500};

class HostFramesTest : public TPluginTest {
protected:
    // Five frames of different pictures with partial alpha, in one file.
    QByteArray Animation(const QString& format, int loop = 2)
    {
        QStringList args{"-c", WriteScript, File("anim"), format, QString::number(loop)};
        QStringList durations;
        for (int d : Delays)
            durations << QString::number(d);
        args << durations.join(',');
        for (int i = 0; i < FrameCount; ++i) {
            const QString name = QString("f%1.png").arg(i);
            EXPECT_TRUE(Source(TSource::ColorAlpha, i * 3).save(File(name)));
            args << File(name);
        }
        if (!Run("/usr/bin/python3", args))
            return QByteArray();
        return Read(File("anim"));
    }

    TDecodeResult FirstFrame(const QByteArray& bytes, int64_t budget = GifDecoder::FrameBudgetBytes)
    {
        TDecodeParams params;
        params.Plugins = Plugins.get();
        params.BackColor = Back;
        TDecodeLimits limits;
        limits.Gif.FrameBudgetBytes = budget;
        return DecodePicture(bytes, TPictureKind::Plugin, params, limits);
    }

    TDecodeResult DecodeBytes(const QByteArray& bytes, int64_t budget = GifDecoder::FrameBudgetBytes)
    {
        TDecodeResult result = FirstFrame(bytes, budget);
        // The first frame comes first, the frames when asked for.
        if (result.FramesLater) {
            EXPECT_FALSE(result.Picture.isNull());
            result.Animation = result.FramesLater();
            result.Animated = result.Animation != nullptr;
        }
        return result;
    }

    static int64_t CanvasBytes() { return int64_t(Source(TSource::Color).sizeInBytes()); }
};

TEST_F(HostFramesTest, AnimationsOfPluginsBecomeTheSlotsAnimation)
{
    for (const QString format : {"PNG", "WEBP"}) {
        SCOPED_TRACE(format.toStdString());
        const QByteArray bytes = Animation(format);
        ASSERT_FALSE(bytes.isEmpty());
        const TDecodeResult result = DecodeBytes(bytes);
        EXPECT_EQ(result.Status, TDecodeStatus::Ok);
        ASSERT_TRUE(result.Animated);
        ASSERT_TRUE(result.Animation);
        const TGifAnimation& animation = *result.Animation;
        EXPECT_FALSE(animation.Streamed());
        EXPECT_EQ(animation.CanvasSize, Source(TSource::Color).size());
        EXPECT_EQ(animation.PlayCount(), 2);
        ASSERT_EQ(animation.FrameCount(), FrameCount);
        for (int i = 0; i < FrameCount; ++i) {
            EXPECT_EQ(animation.Delay(i), Delays[i]) << "frame " << i;
            EXPECT_LE(MaxDifference(animation.Frame(i), OnBack(Source(TSource::ColorAlpha, i * 3))), 1)
                << "frame " << i;
        }
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

TEST_F(HostFramesTest, PlayingForEverIsKept)
{
    const TDecodeResult result = DecodeBytes(Animation("PNG", 0));
    ASSERT_TRUE(result.Animation);
    EXPECT_EQ(result.Animation->PlayCount(), 0);
}

// Over the budget the frames are made as played, going back too; when not
// even the streaming canvases fit, the first frame is the picture.
TEST_F(HostFramesTest, TheFrameBudgetStreamsOrKeepsTheFirstFrame)
{
    const QByteArray bytes = Animation("WEBP");
    ASSERT_FALSE(bytes.isEmpty());
    {
        const TDecodeResult result = DecodeBytes(bytes, CanvasBytes() * 4);
        ASSERT_TRUE(result.Animation);
        ASSERT_TRUE(result.Animation->Streamed());
        EXPECT_TRUE(result.Animation->Frames.empty());
        ASSERT_EQ(result.Animation->FrameCount(), FrameCount);
        // Each frame's delay is learnt as the frame is made, which the
        // player asks for first.
        for (int i : {0, 1, 4, 2, 2, 0}) {
            EXPECT_LE(MaxDifference(result.Animation->Frame(i), OnBack(Source(TSource::ColorAlpha, i * 3))), 1)
                << "frame " << i;
            EXPECT_EQ(result.Animation->Delay(i), Delays[i]);
        }
    }
    {
        const TDecodeResult single = FirstFrame(bytes, CanvasBytes() * 2);
        EXPECT_FALSE(single.FramesLater);
        EXPECT_FALSE(single.Animated);
        EXPECT_FALSE(single.Animation);
        EXPECT_LE(MaxDifference(single.Picture, OnBack(Source(TSource::ColorAlpha, 0))), 1);
    }
    // The plug-in's handle, closed with the animation, and every frame's blocks.
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

// A streamed animation is not read through before it plays: only its first
// frame is made with it, so a damaged frame further on neither shortens it
// nor delays it; when played, that frame shows the one before it. Held, the
// frames before the damaged one are the animation.
TEST_F(HostFramesTest, AStreamedAnimationIsNotReadThroughBeforeItPlays)
{
    QByteArray bytes = Animation("WEBP");
    // The third frame's lossless bitstream, garbled past its header.
    qsizetype at = -1;
    for (int frame = 0; frame < 3; ++frame)
        at = bytes.indexOf("ANMF", at + 1);
    at = bytes.indexOf("VP8L", at);
    ASSERT_GT(at, 0);
    for (qsizetype i = at + 8 + 5; i < at + 8 + 5 + 64; ++i)
        bytes[i] = char(0xFF);
    const struct {
        const char* Name;
        int64_t Budget;
        int Count;
    } cases[] = {
        {"held", GifDecoder::FrameBudgetBytes, 2},
        {"streamed", CanvasBytes() * 4, FrameCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult result = DecodeBytes(bytes, c.Budget);
        ASSERT_TRUE(result.Animation);
        EXPECT_EQ(result.Animation->Streamed(), c.Budget != GifDecoder::FrameBudgetBytes);
        EXPECT_EQ(result.Animation->FrameCount(), c.Count);
        for (const int i : {0, 1, 2}) {
            if (i >= c.Count)
                break;
            EXPECT_LE(MaxDifference(result.Animation->Frame(i), OnBack(Source(TSource::ColorAlpha, std::min(i, 1) * 3))), 1)
                << "frame " << i;
        }
        EXPECT_LE(MaxDifference(result.Animation->Frame(0), OnBack(Source(TSource::ColorAlpha, 0))), 1);
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

// A streamed frame is made on the main thread; while the loader's decode is
// inside the same plug-in, the frame shown last comes again at once.
TEST_F(HostFramesTest, AStreamedFrameDoesNotWaitForAPluginInUse)
{
    const TDecodeResult result = DecodeBytes(Animation("WEBP"), CanvasBytes() * 4);
    ASSERT_TRUE(result.Animation && result.Animation->Streamed());
    TInSPI* webp = nullptr;
    for (TInSPI* spi : Plugins->GetSPIs("x.webp"))
        webp = webp ? webp : spi;
    ASSERT_TRUE(webp);
    const QImage first = OnBack(Source(TSource::ColorAlpha, 0));
    std::promise<void> held, release;
    std::thread decode([&] {
        std::lock_guard lock(webp->CallLock());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    // Also before any frame was asked for: the first one, made with the set.
    EXPECT_LE(MaxDifference(result.Animation->Frame(0), first), 1);
    EXPECT_LE(MaxDifference(result.Animation->Frame(1), first), 1);
    release.set_value();
    decode.join();
    EXPECT_LE(MaxDifference(result.Animation->Frame(1), OnBack(Source(TSource::ColorAlpha, 3))), 1);
}

// One frame, and a document of pages, stay a single picture (the first page).
TEST_F(HostFramesTest, OneFrameAndPagesStayASinglePicture)
{
    ASSERT_TRUE(Source(TSource::Color).save(File("one.png")));
    const QByteArray pages = Animation("TIFF");
    for (const QByteArray& bytes : {Read(File("one.png")), pages}) {
        const TDecodeResult result = FirstFrame(bytes);
        EXPECT_EQ(result.Status, TDecodeStatus::Ok);
        EXPECT_FALSE(result.FramesLater) << "nothing is kept for frames to come";
        EXPECT_FALSE(result.Animated);
        EXPECT_FALSE(result.Animation);
        EXPECT_FALSE(result.Picture.isNull());
    }
}

// A page is decoded alone, in any order; out of range, and data that is
// no document of pages, give no picture.
TEST_F(HostFramesTest, PagesAreDecodedOneByOne)
{
    const QByteArray pages = Animation("TIFF");
    ASSERT_FALSE(pages.isEmpty());
    for (int i : {2, 0, 4, 1}) {
        const PluginFrames::TPage page = PluginFrames::DecodePage(pages, Plugins.get(), i, Back);
        EXPECT_EQ(page.Count, FrameCount);
        EXPECT_LE(MaxDifference(page.Picture, OnBack(Source(TSource::ColorAlpha, i * 3))), 1) << "page " << i;
    }
    for (int i : {-1, FrameCount}) {
        const PluginFrames::TPage page = PluginFrames::DecodePage(pages, Plugins.get(), i, Back);
        EXPECT_EQ(page.Count, FrameCount);
        EXPECT_TRUE(page.Picture.isNull()) << "page " << i;
    }
    const PluginFrames::TPage animation = PluginFrames::DecodePage(Animation("PNG"), Plugins.get(), 1, Back);
    EXPECT_EQ(animation.Count, 0);
    EXPECT_TRUE(animation.Picture.isNull());
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

} // namespace
