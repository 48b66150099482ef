/*
 * Writes small GIFs with giflib's encoder and checks the project's GIF decoding on them:
 * DecodeStill for one composed picture, DecodeAnimation for every composed frame with its delays
 * and loop count, and the loading paths LoadSlot and LoadGifFile. WriteGif turns a TGifRecipe of
 * frames into bytes through the WriteBytes callback, and Fill makes a frame of one colour index.
 * The tests cover colours, transparency, disposal, interlacing, clipping, damaged files, and the
 * frame budget that decides whether an animation is held whole, streamed or cut to its first
 * frame. One test runs ImageMagick's convert as an independent encoder.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <sys/resource.h>

#include <vector>

#include "TestFiles.h"
#include "decode/GifDecoder.h"
#include "decode/LoadSlot.h"

using GifDecoder::TGifStatus;

namespace {

// ---- fixtures: GIFs written with giflib's encoder ---------------------------

constexpr uint32_t Transparent = 0;
// Pixels as stored in a decoded picture, 0xAARRGGBB with full alpha; Red, Green and Blue match
// indices 0, 1 and 2 of the default table, and a transparent pixel reads as 0 in the premultiplied
// format.
constexpr uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Black = 0xFF000000;

struct TFrame {
    // Placement and size of the frame on the logical screen, in pixels.
    int Left = 0, Top = 0, Width = 1, Height = 1;
    std::vector<uint8_t> Indices;  // Width x Height, row by row
    int Disposal = DISPOSAL_UNSPECIFIED;
    // Hundredths of a second, as the graphic control block stores it.
    int DelayCs = 10;
    // NO_TRANSPARENT_COLOR is giflib's value for a block that names no transparent index.
    int TransparentIndex = NO_TRANSPARENT_COLOR;
    bool Interlace = false;
    bool Control = true;  // write a graphic control block
};

struct TGifRecipe {
    int Width = 4, Height = 4;
    // Global colour table: index 0 red, 1 green, 2 blue, 3 white; more below.
    std::vector<uint32_t> Colours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    int LoopCount = -1;  // -1: no looping extension
    std::vector<TFrame> Frames;
};

int WriteBytes(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QByteArray given to EGifOpen; returning length tells giflib that every byte
    // was taken.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray WriteGif(const TGifRecipe& recipe)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteBytes, &error);
    EXPECT_NE(gif, nullptr);
    // true asks for the GIF89a version, which the graphic control and application extensions need.
    EGifSetGifVersion(gif, true);
    // A colour table's size must be a power of two of at least 2: 5 colours give 8, and the unused
    // entries stay black.
    int mapSize = 2;
    while (mapSize < int(recipe.Colours.size()))
        mapSize *= 2;
    std::vector<GifColorType> colours(size_t(mapSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < recipe.Colours.size(); ++i)
        colours[i] = GifColorType{GifByteType(recipe.Colours[i] >> 16), GifByteType(recipe.Colours[i] >> 8),
                                  GifByteType(recipe.Colours[i])};
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    // Colour resolution 8 and background index 0, with the global table.
    EXPECT_EQ(EGifPutScreenDesc(gif, recipe.Width, recipe.Height, 8, 0, map), GIF_OK);
    if (recipe.LoopCount >= 0) {
        // The NETSCAPE2.0 sub-block is the byte 1 then the loop count, low byte first: 65535 is
        // written as FF FF.
        const GifByteType loop[3] = {1, GifByteType(recipe.LoopCount & 0xFF),
                                     GifByteType(recipe.LoopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const TFrame& f : recipe.Frames) {
        if (f.Control) {
            // Fields in giflib's order: disposal, no user input, delay, transparent index.
            GraphicsControlBlock gcb{f.Disposal, false, f.DelayCs, f.TransparentIndex};
            GifByteType block[4];
            // Packs the block into the 4-byte extension body and gives its length.
            const size_t length = EGifGCBToExtension(&gcb, block);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block);
        }
        // No local colour map, so the frame uses the global table.
        EXPECT_EQ(EGifPutImageDesc(gif, f.Left, f.Top, f.Width, f.Height, f.Interlace, nullptr), GIF_OK);
        // The encoder takes rows in the order they are stored.
        std::vector<int> order;
        if (f.Interlace) {
            // GIF interlace passes: every 8th row from 0, every 8th from 4, every 4th from 2, then
            // the odd rows; a height of 11 gives rows 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9.
            for (int pass = 0; pass < 4; ++pass)
                for (int y = (int[]){0, 4, 2, 1}[pass]; y < f.Height; y += (int[]){8, 8, 4, 2}[pass])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.Height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            // Row y of Indices covers y * Width up to (y + 1) * Width.
            std::vector<GifPixelType> row(f.Indices.begin() + y * f.Width,
                                          f.Indices.begin() + (y + 1) * f.Width);
            EXPECT_EQ(EGifPutLine(gif, row.data(), f.Width), GIF_OK);
        }
    }
    EGifCloseFile(gif, &error);
    // The global map is released only after the file is closed.
    GifFreeMapObject(map);
    return bytes;
}

TFrame Fill(int left, int top, int width, int height, uint8_t index)
{
    TFrame f;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    // Every pixel gets the same index; tests overwrite Indices where they need a pattern.
    f.Indices.assign(size_t(width * height), index);
    return f;
}

GifDecoder::TGifStill Still(const QByteArray& bytes)
{
    return GifDecoder::DecodeStill(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   size_t(bytes.size()));
}

std::unique_ptr<TGifAnimation> Animation(const QByteArray& bytes,
                                         int64_t budget = GifDecoder::FrameBudgetBytes)
{
    // The budget defaults to GifDecoder::FrameBudgetBytes; tests pass smaller ones to make the
    // decoder stream or keep only the first frame.
    GifDecoder::TGifLimits limits;
    limits.FrameBudgetBytes = budget;
    return GifDecoder::DecodeAnimation(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       size_t(bytes.size()), limits);
}

uint32_t Pixel(const QImage& picture, int x, int y)
{
    // The 32-bit word is read as stored, without conversion, so premultiplied pictures are
    // compared in their premultiplied values.
    return reinterpret_cast<const uint32_t*>(picture.constScanLine(y))[x];
}

TBufImage ReadWithLoadSlot(const QString& path)
{
    TBufImage slot;
    LoadSlot(&slot, path, {});
    return slot;
}

// ---- still pictures ------------------------------------------------------------

TEST(GifStill, OneOpaqueFrameGivesAnRgb32Picture)
{
    TGifRecipe recipe;
    recipe.Width = 3;
    recipe.Height = 2;
    TFrame f = Fill(0, 0, 3, 2, 0);
    // Row by row: red, green, blue on top, then white, blue, green.
    f.Indices = {0, 1, 2, 3, 2, 1};
    recipe.Frames = {f};
    const auto still = Still(WriteGif(recipe));
    ASSERT_EQ(still.Status, TGifStatus::Ok);
    EXPECT_EQ(still.FrameCount, 1);
    ASSERT_EQ(still.Picture.size(), QSize(3, 2));
    EXPECT_EQ(still.Picture.format(), QImage::Format_RGB32);
    // Index 3 is white, 0xFFFFFF, which reads as 0xFFFFFFFF with full alpha.
    const uint32_t expected[6] = {Red, Green, Blue, 0xFFFFFFFF, Blue, Green};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pixel(still.Picture, i % 3, i / 3), expected[i]) << i;
}

TEST(GifStill, TransparencyAndUncoveredCanvasAreTransparent)
{
    TGifRecipe recipe;  // 4 x 4 canvas
    TFrame f = Fill(1, 1, 2, 2, 1);
    // The 2 x 2 frame at (1, 1): (1, 1) green, (2, 1) and (1, 2) the transparent index 3, (2, 2)
    // blue.
    f.Indices = {1, 3, 3, 2};
    f.TransparentIndex = 3;
    recipe.Frames = {f};
    const auto still = Still(WriteGif(recipe));
    ASSERT_EQ(still.Status, TGifStatus::Ok);
    ASSERT_EQ(still.Picture.size(), QSize(4, 4));
    // Transparent pixels make the picture premultiplied ARGB instead of RGB32.
    EXPECT_EQ(still.Picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Pixel(still.Picture, 0, 0), Transparent);  // outside the frame
    EXPECT_EQ(Pixel(still.Picture, 1, 1), Green);
    EXPECT_EQ(Pixel(still.Picture, 2, 1), Transparent);  // transparent index
    EXPECT_EQ(Pixel(still.Picture, 2, 2), Blue);
    EXPECT_EQ(Pixel(still.Picture, 3, 3), Transparent);
}

// An independent encoder: ImageMagick's GIF against its own plain-pixel output.
TEST(GifStill, MatchesImageMagick)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.filePath("g.gif");
    const QString rgb = dir.filePath("g.rgb");
    QProcess make;
    // A 17 x 9 plasma picture reduced to 50 colours, so the file holds a palette that differs from
    // the test's own.
    make.start("convert", {"-size", "17x9", "plasma:", "-colors", "50", gif});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0);
    QProcess raw;
    // The same GIF converted to raw 8-bit RGB, 3 bytes a pixel, row by row, to compare against.
    raw.start("convert", {gif, "-depth", "8", "rgb:" + rgb});
    ASSERT_TRUE(raw.waitForFinished(60000));
    ASSERT_EQ(raw.exitCode(), 0);

    const auto still = Still(TestFiles::Read(gif));
    ASSERT_EQ(still.Status, TGifStatus::Ok);
    ASSERT_EQ(still.Picture.size(), QSize(17, 9));
    const QByteArray reference = TestFiles::Read(rgb);
    ASSERT_EQ(reference.size(), 17 * 9 * 3);
    for (int i = 0; i < 17 * 9; ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(reference.constData()) + 3 * i;
        EXPECT_EQ(Pixel(still.Picture, i % 17, i / 17),
                  0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) << i;
    }
}

TEST(GifReader, OneFrameIsStillTwoFramesAreAnimatedNoneIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TGifRecipe one;
    one.Frames = {Fill(0, 0, 4, 4, 2)};
    TGifRecipe two = one;
    two.Frames.push_back(Fill(0, 0, 2, 2, 0));
    // A file with a screen and colour table but no frames.
    const TGifRecipe none;

    struct Case {
        const char* Name;
        QByteArray Bytes;
        bool Picture;
        bool Animated;
        TDecodeStatus Status;
    };
    // One frame gives a bitmap, two give an animation with no bitmap, and none gives a loaded slot
    // with Corrupt status and no picture.
    const Case cases[] = {
        {"one.gif", WriteGif(one), true, false, TDecodeStatus::Ok},
        {"two.gif", WriteGif(two), false, true, TDecodeStatus::Ok},
        // Nothing to show, and the view says why.
        {"none.gif", WriteGif(none), false, false, TDecodeStatus::Corrupt},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.Name);
        TestFiles::Write(path, c.Bytes);
        const TBufImage slot = ReadWithLoadSlot(path);
        EXPECT_TRUE(slot.Loaded) << c.Name;
        EXPECT_EQ(!slot.Bitmap.isNull(), c.Picture) << c.Name;
        EXPECT_EQ(slot.Animated, c.Animated) << c.Name;
        EXPECT_EQ(slot.Status, c.Status) << c.Name;
    }
    // one.gif is all index 2, so every pixel is blue.
    EXPECT_EQ(ReadWithLoadSlot(dir.filePath("one.gif")).Bitmap.pixel(3, 3), qRgb(0, 0, 255));
}

// ---- animations ------------------------------------------------------------------

// Three frames on a 4 x 4 canvas: red everywhere (kept), green 2 x 2 at (1, 1)
// with the disposal under test, blue 1 x 1 at (0, 0). The third frame shows
// what the second one's disposal left.
struct DisposalCase {
    const char* Name;
    int Disposal;
    uint32_t SquareAfter;  // pixel (1, 1) of the third frame
};

class GifDisposal : public ::testing::TestWithParam<DisposalCase> {};

TEST_P(GifDisposal, ThirdFrameShowsWhatTheSecondLeft)
{
    const DisposalCase& c = GetParam();
    TGifRecipe recipe;
    TFrame red = Fill(0, 0, 4, 4, 0);
    // The first frame keeps its pixels, so red stays under every later frame.
    red.Disposal = DISPOSE_DO_NOT;
    TFrame green = Fill(1, 1, 2, 2, 1);
    green.Disposal = c.Disposal;
    recipe.Frames = {red, green, Fill(0, 0, 1, 1, 2)};

    const auto animation = Animation(WriteGif(recipe));
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->FrameCount(), 3);
    EXPECT_EQ(animation->CanvasSize, QSize(4, 4));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animation->Frame(i).size(), QSize(4, 4));
        EXPECT_EQ(animation->Frame(i).format(), QImage::Format_ARGB32_Premultiplied);
    }
    EXPECT_EQ(Pixel(animation->Frame(0), 1, 1), Red);
    EXPECT_EQ(Pixel(animation->Frame(1), 1, 1), Green);
    // Frame 1 draws green over the kept red, and the red outside the square stays.
    EXPECT_EQ(Pixel(animation->Frame(1), 0, 0), Red);
    EXPECT_EQ(Pixel(animation->Frame(2), 0, 0), Blue);
    // Unspecified and keep leave the green square, background clears it to transparent rather than
    // to a background colour, and previous restores the red under it.
    EXPECT_EQ(Pixel(animation->Frame(2), 1, 1), c.SquareAfter);
    EXPECT_EQ(Pixel(animation->Frame(2), 2, 2), c.SquareAfter);
    EXPECT_EQ(Pixel(animation->Frame(2), 3, 3), Red);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GifDisposal,
    ::testing::Values(DisposalCase{"unspecified", DISPOSAL_UNSPECIFIED, Green},
                      DisposalCase{"keep", DISPOSE_DO_NOT, Green},
                      DisposalCase{"background", DISPOSE_BACKGROUND, Transparent},
                      DisposalCase{"previous", DISPOSE_PREVIOUS, Red}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GifAnimation, RestoreToPreviousOnTheFirstFrameGivesTheEmptyCanvas)
{
    TGifRecipe recipe;
    TFrame first = Fill(0, 0, 4, 4, 0);
    first.Disposal = DISPOSE_PREVIOUS;
    TFrame second = Fill(0, 0, 1, 1, 2);
    recipe.Frames = {first, second};
    const auto animation = Animation(WriteGif(recipe));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(Pixel(animation->Frame(1), 0, 0), Blue);
    // Restoring before the first frame goes back to the empty canvas, so only frame 1's blue pixel
    // at (0, 0) is left.
    EXPECT_EQ(Pixel(animation->Frame(1), 3, 3), Transparent);
}

TEST(GifAnimation, DelaysAndLoopCount)
{
    TGifRecipe recipe;
    // Indices are delay mod 3, so the four frames alternate colours; the fifth frame has no
    // control block.
    for (int delay : {0, 1, 2, 50}) {
        TFrame f = Fill(0, 0, 4, 4, uint8_t(delay % 3));
        f.DelayCs = delay;
        recipe.Frames.push_back(f);
    }
    TFrame noControl = Fill(0, 0, 4, 4, 1);
    noControl.Control = false;
    recipe.Frames.push_back(noControl);

    struct LoopCase {
        int InFile;
        int LoopCount;
        int PlayCount;
    };
    // -1 writes no NETSCAPE block, giving LoopCount -1 and a single play; 0 loops for ever, shown
    // as PlayCount 0; n loops play n + 1 times, so 3 gives 4 and 65535 gives 65536.
    for (const LoopCase& c : {LoopCase{-1, -1, 1}, LoopCase{0, 0, 0}, LoopCase{3, 3, 4},
                              LoopCase{65535, 65535, 65536}}) {
        recipe.LoopCount = c.InFile;
        const auto animation = Animation(WriteGif(recipe));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->LoopCount, c.LoopCount);
        EXPECT_EQ(animation->PlayCount(), c.PlayCount);
        // Delays in milliseconds: 0 and 1 hundredths come out as 100, 2 as 20 and 50 as 500, and
        // the frame without a control block gets 100.
        EXPECT_EQ(animation->Delays, (std::vector<int>{100, 100, 20, 500, 100}));
    }
}

TEST(GifAnimation, InterlacedRowsLandInPlace)
{
    TGifRecipe recipe;
    recipe.Width = 2;
    recipe.Height = 11;
    recipe.Colours.clear();
    for (int y = 0; y < 11; ++y)
        recipe.Colours.push_back(uint32_t(y * 20) << 16 | uint32_t(255 - y * 20));
    TFrame f = Fill(0, 0, 2, 11, 0);
    for (int y = 0; y < 11; ++y)
        f.Indices[size_t(2 * y)] = f.Indices[size_t(2 * y + 1)] = uint8_t(y);
    f.Interlace = true;
    // Two frames send the file through the animation path; cut to one below, it goes through the
    // still path, and both must undo the interlacing.
    recipe.Frames = {f, f};
    const auto animation = Animation(WriteGif(recipe));
    ASSERT_NE(animation, nullptr);
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(Pixel(animation->Frame(1), 1, y), 0xFF000000u | recipe.Colours[size_t(y)]) << y;
    recipe.Frames.resize(1);
    const auto still = Still(WriteGif(recipe));
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(Pixel(still.Picture, 0, y), 0xFF000000u | recipe.Colours[size_t(y)]) << y;
}

TEST(GifAnimation, FramesAreClippedToTheCanvas)
{
    TGifRecipe recipe;  // 4 x 4
    // A 5 x 5 frame at (3, 2) on a 4 x 4 canvas: only column 3, rows 2 and 3, is visible.
    TFrame overhang = Fill(3, 2, 5, 5, 2);
    overhang.Disposal = DISPOSE_BACKGROUND;
    TFrame outside = Fill(200, 300, 3, 3, 1);  // nowhere on the canvas
    outside.Disposal = DISPOSE_BACKGROUND;
    recipe.Frames = {Fill(0, 0, 4, 4, 0), overhang, outside};
    recipe.Frames[0].Disposal = DISPOSE_DO_NOT;
    const auto animation = Animation(WriteGif(recipe));
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->FrameCount(), 3);
    // Frame 1 shows the overhang's blue at (3, 3), and (2, 3), left of it, keeps the red.
    EXPECT_EQ(Pixel(animation->Frame(1), 3, 3), Blue);
    EXPECT_EQ(Pixel(animation->Frame(1), 2, 3), Red);
    // The overhang's background disposal clears (3, 3), and the frame outside the canvas draws
    // nothing over it.
    EXPECT_EQ(Pixel(animation->Frame(2), 3, 3), Transparent);  // cleared by the disposal
    EXPECT_EQ(Pixel(animation->Frame(2), 2, 2), Red);
}

TEST(GifStill, AnEmptyLogicalScreenTakesTheFirstFrameExtent)
{
    TGifRecipe recipe;
    recipe.Frames = {Fill(2, 1, 3, 2, 2)};
    QByteArray bytes = WriteGif(recipe);
    // Bytes 6 to 9 hold the logical screen's width and height, 16 bits each, low byte first.
    bytes.replace(6, 4, QByteArray(4, '\0'));  // logical screen 0 x 0
    const auto still = Still(bytes);
    ASSERT_EQ(still.Status, TGifStatus::Ok);
    // The canvas becomes left + width by top + height: 2 + 3 = 5 and 1 + 2 = 3, so (4, 2) is the
    // frame's last pixel and (0, 0) lies outside it.
    ASSERT_EQ(still.Picture.size(), QSize(5, 3));
    EXPECT_EQ(Pixel(still.Picture, 4, 2), Blue);
    EXPECT_EQ(Pixel(still.Picture, 0, 0), Transparent);
}

TEST(GifStill, IndexBeyondTheColourTableIsBlack)
{
    // The frame is written with a local table of four colours, which is then
    // cut out: its LZW data keeps indices 2 and 3, and the global table the
    // frame falls back to has only two entries.
    TGifRecipe recipe;
    recipe.Colours = {0xFF0000, 0x00FF00};
    TFrame f = Fill(0, 0, 4, 1, 0);
    f.Indices = {0, 1, 2, 3};
    recipe.Frames = {f};
    QByteArray bytes;
    {
        int error = 0;
        GifFileType* gif = EGifOpen(&bytes, WriteBytes, &error);
        GifColorType global[2] = {{255, 0, 0}, {0, 255, 0}};
        GifColorType local[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        ColorMapObject* globalMap = GifMakeMapObject(2, global);
        ColorMapObject* localMap = GifMakeMapObject(4, local);
        EGifPutScreenDesc(gif, 4, 1, 8, 0, globalMap);
        EGifPutImageDesc(gif, 0, 0, 4, 1, false, localMap);
        GifPixelType row[4] = {0, 1, 2, 3};
        EXPECT_EQ(EGifPutLine(gif, row, 4), GIF_OK);
        EGifCloseFile(gif, &error);
        GifFreeMapObject(globalMap);
        GifFreeMapObject(localMap);
    }
    // 6 signature bytes and 7 screen bytes make 13, and the two-colour table adds 2 x 3 = 6, so
    // the image descriptor starts at 19.
    const qsizetype descriptor = 13 + 6;  // header, screen, two-colour global table
    ASSERT_EQ(bytes[descriptor], ',');
    // Byte 9 of the descriptor is the packed field: 0x80 marks a local table and the low three
    // bits give its size, 2^(1 + 1) = 4 entries; clearing 0x87 drops both and leaves the interlace
    // bit.
    ASSERT_EQ(uchar(bytes[descriptor + 9]) & 0x87, 0x81);  // local table of 4
    bytes[descriptor + 9] = char(uchar(bytes[descriptor + 9]) & ~0x87);
    // The local table's 4 x 3 = 12 bytes follow the 10-byte descriptor.
    bytes.remove(descriptor + 10, 12);

    const auto still = Still(bytes);
    ASSERT_EQ(still.Status, TGifStatus::Ok);
    EXPECT_EQ(Pixel(still.Picture, 0, 0), Red);
    EXPECT_EQ(Pixel(still.Picture, 1, 0), Green);
    // Indices 2 and 3 lie past the two-entry global table and come out opaque black.
    EXPECT_EQ(Pixel(still.Picture, 2, 0), Black);
    EXPECT_EQ(Pixel(still.Picture, 3, 0), Black);
}

// ---- bad input ------------------------------------------------------------------------

TEST(GifBadInput, DamagedFilesGiveNoPictureAndNeverAnimate)
{
    TGifRecipe recipe;
    recipe.Frames = {Fill(0, 0, 4, 4, 0), Fill(0, 0, 4, 4, 1), Fill(0, 0, 4, 4, 2)};
    for (TFrame& f : recipe.Frames)
        for (size_t i = 0; i < f.Indices.size(); ++i)
            f.Indices[i] = uint8_t((i * 7 + f.Indices[0]) % 4);  // some LZW data to cut
    const QByteArray good = WriteGif(recipe);
    const qsizetype firstImage = good.indexOf(',');  // image separator

    struct Case {
        const char* Name;
        QByteArray Bytes;
        TGifStatus Status;
    };
    // The cut case keeps the 10-byte descriptor, the LZW code size, the first sub-block's length
    // byte and two data bytes; a missing trailer alone still decodes.
    const Case cases[] = {
        {"empty", QByteArray(), TGifStatus::Unreadable},
        {"signature only", QByteArray("GIF89a"), TGifStatus::Unreadable},
        {"png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), TGifStatus::Unreadable},
        {"cut in the first frame", good.left(firstImage + 14), TGifStatus::Unreadable},
        {"no trailer", good.left(good.size() - 1), TGifStatus::Ok},
        {"canvas of 65535 x 65535: more than 1 GiB", [&] {
             QByteArray b = good;
             // Width and height become 65535 each; at 4 bytes a pixel that is about 16 GiB, so the
             // decoder reports TooLarge.
             b[6] = b[7] = b[8] = b[9] = char(0xFF);
             return b;
         }(), TGifStatus::TooLarge},
    };
    for (const Case& c : cases) {
        const auto still = Still(c.Bytes);
        EXPECT_EQ(still.Status, c.Status) << c.Name;
        // Only failed statuses must leave no picture, since a file with no trailer still gives
        // one.
        if (c.Status != TGifStatus::Ok) {
            EXPECT_TRUE(still.Picture.isNull()) << c.Name;
        }
        // DecodeAnimation gives an object exactly when the still status is Ok.
        EXPECT_EQ(Animation(c.Bytes) != nullptr, c.Status == TGifStatus::Ok) << c.Name;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        if (c.Status == TGifStatus::Ok)
            continue;
        // The file is named after the case's index in the table.
        const QString path = dir.filePath(QString("bad-%1.gif").arg(&c - cases));
        TestFiles::Write(path, c.Bytes);
        const TBufImage slot = ReadWithLoadSlot(path);
        EXPECT_TRUE(slot.Loaded) << c.Name;
        EXPECT_TRUE(slot.Bitmap.isNull()) << c.Name;
        EXPECT_FALSE(slot.Animated) << c.Name;
        // LoadGifFile gives no animation for damaged files or for a path that does not exist.
        EXPECT_EQ(LoadGifFile(path), nullptr) << c.Name;
    }
    EXPECT_EQ(LoadGifFile(dir.filePath("missing.gif")), nullptr);
}

TEST(GifBadInput, AFrameCutShortEndsTheAnimationAfterTheCompleteOnes)
{
    TGifRecipe recipe;
    for (int i = 0; i < 3; ++i) {
        TFrame f = Fill(0, 0, 8, 8, 0);
        for (size_t p = 0; p < f.Indices.size(); ++p)
            f.Indices[p] = uint8_t((p * 5 + size_t(i)) % 4);
        recipe.Frames.push_back(f);
    }
    const QByteArray good = WriteGif(recipe);
    const qsizetype lastImage = good.lastIndexOf(',');
    // The cut falls inside the third frame's data, so only the two complete frames and their
    // delays are kept.
    const auto animation = Animation(good.left(lastImage + 14));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 2);
    EXPECT_EQ(animation->Delays.size(), 2u);
}

// Ten frames, each adding a pixel of its own and some disposing of it: held
// when all fit the budget, streamed when only a few canvases fit, the first
// frame alone below that. Every way shows the same pictures, also when the
// stream is asked for an earlier frame and starts over.
TEST(GifAnimation, FramesBeyondTheBudgetAreStreamedOrCutToTheFirst)
{
    TGifRecipe recipe;
    recipe.Width = 64;
    recipe.Height = 64;
    for (int i = 0; i < 10; ++i) {
        TFrame f = Fill(i, i, 1, 1, uint8_t(i % 3));
        // Disposals cycle keep, keep, background, previous for i mod 4 = 0, 1, 2, 3.
        f.Disposal = i % 4 == 3 ? DISPOSE_PREVIOUS : i % 4 == 2 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        f.DelayCs = 10 + i;
        recipe.Frames.push_back(f);
    }
    const QByteArray bytes = WriteGif(recipe);
    // One 64 x 64 canvas at 4 bytes a pixel is 16384 bytes.
    const int64_t canvas = 64 * 64 * 4;
    // A budget of exactly ten canvases holds all frames; one byte less makes the decoder stream
    // them.
    const auto held = Animation(bytes, 10 * canvas);
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(held->Streamed());
    ASSERT_EQ(held->Frames.size(), 10u);

    const auto streamed = Animation(bytes, 10 * canvas - 1);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->Streamed());
    EXPECT_TRUE(streamed->Frames.empty());
    EXPECT_EQ(streamed->FrameCount(), 10);
    EXPECT_EQ(streamed->Delays, held->Delays);
    EXPECT_EQ(streamed->CanvasSize, QSize(64, 64));
    // Asking for earlier frames after later ones makes the stream start over and compose again,
    // and each result must still equal the held frame.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 9, 0})
        EXPECT_EQ(streamed->Frame(i), held->Frame(i)) << i;

    // Below StreamCanvases canvases even streaming does not fit, so only the first frame and its
    // delay are kept.
    const auto first = Animation(bytes, GifDecoder::StreamCanvases * canvas - 1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Streamed());
    EXPECT_EQ(first->FrameCount(), 1);
    EXPECT_EQ(first->Frame(0), held->Frame(0));
    EXPECT_EQ(first->Delay(0), held->Delay(0));
    // The still path decodes one frame only and is not bounded by the count.
    EXPECT_EQ(Still(bytes).FrameCount, 2);
}

// A small file of 5000 one-pixel frames on a 256 x 200 canvas: held whole
// it would take a gigabyte. Streamed, it plays to its last frame and round
// again while the process never grows by the budget.
TEST(GifAnimation, ThousandsOfFramesStayWithinTheBudget)
{
    TGifRecipe recipe;
    recipe.Width = 256;
    recipe.Height = 200;
    constexpr int Count = 5000;
    for (int i = 0; i < Count; ++i) {
        // Frame i is one pixel at (i mod 256, i / 256), filling rows 0 to 18 and 136 pixels of row
        // 19.
        TFrame f = Fill(i % 256, i / 256, 1, 1, uint8_t(i % 3));
        f.Disposal = DISPOSE_DO_NOT;
        recipe.Frames.push_back(f);
    }
    const QByteArray bytes = WriteGif(recipe);
    ASSERT_LT(bytes.size(), 200 * 1024);

    // With the default budget, 5000 canvases of 256 x 200 x 4 = 204800 bytes would be
    // 1,024,000,000 bytes, so the animation is streamed.
    const auto animation = Animation(bytes);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->Streamed());
    ASSERT_EQ(animation->FrameCount(), Count);
    QImage last;
    for (int i = 0; i < Count; ++i)
        last = animation->Frame(i);
    // (0, 0) is frame 0's red pixel, which every later frame keeps.
    EXPECT_EQ(Pixel(last, 0, 0), Red);
    EXPECT_EQ(Pixel(last, (Count - 1) % 256, (Count - 1) / 256), Green);  // 4999 % 3 == 1
    // (255, 199) is never drawn on.
    EXPECT_EQ(Pixel(last, 255, 199), Transparent);
    const QImage again = animation->Frame(0);
    EXPECT_EQ(Pixel(again, 0, 0), Red);
    // Going back to frame 0 starts over, so frame 1's pixel at (1, 0) is gone again.
    EXPECT_EQ(Pixel(again, 1, 0), Transparent);

    rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    // The peak resident size covers the whole test process so far, so no test before this one may
    // have held the budget either.
    EXPECT_LT(int64_t(usage.ru_maxrss) * 1024, GifDecoder::FrameBudgetBytes);  // ru_maxrss is in KiB
}

TEST(GifAnimation, LoadGifFileReadsTheWholeAnimation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TGifRecipe recipe;
    // A loop count of 0 loops for ever, which PlayCount reports as 0.
    recipe.LoopCount = 0;
    recipe.Frames = {Fill(0, 0, 4, 4, 0), Fill(1, 1, 1, 1, 1)};
    const QString path = dir.filePath("anim.gif");
    TestFiles::Write(path, WriteGif(recipe));
    const auto animation = LoadGifFile(path);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 2);
    EXPECT_EQ(animation->PlayCount(), 0);
    EXPECT_EQ(Pixel(animation->Frame(1), 1, 1), Green);
    // Frame 1 draws green at (1, 1) and leaves frame 0's red around it.
    EXPECT_EQ(Pixel(animation->Frame(1), 0, 0), Red);
}

} // namespace
