// The GIF player's scaled frames: kept for the next loop while they fit the
// frame budget, made afresh otherwise, so that an animation shown large
// cannot multiply its frames' memory by the zoom.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

#include "GuiApp.h"
#include "decode/GifDecoder.h"
#include "display/TGifPlayer.h"

namespace {

// Frames of one colour each, held, on a small canvas.
std::unique_ptr<TGifAnimation> Colours(int count, QSize canvas)
{
    auto animation = std::make_unique<TGifAnimation>();
    animation->CanvasSize = canvas;
    for (int i = 0; i < count; ++i) {
        QImage frame(canvas, QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor::fromHsv(i * 359 / count, 255, 255));
        animation->Frames.push_back(frame);
        animation->Delays.push_back(100);
    }
    return animation;
}

int64_t PeakBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB
}

// 40 frames shown at 2048 x 2048 would keep 640 MiB of scaled frames; two
// loops show every frame scaled, in order, and stay far below that.
TEST(GifPlayer, LargeScaledFramesAreNotAllKept)
{
    EnsureGuiApp();
    constexpr int Count = 40;
    const QSize shown(2048, 2048);
    const auto animation = Colours(Count, QSize(16, 16));
    std::vector<QRgb> drawn;
    TGifPlayer player(*animation, shown, [&](const QImage& frame) {
        ASSERT_EQ(frame.size(), shown);
        drawn.push_back(frame.pixel(1000, 1000));
    });
    player.Start();
    for (int i = 1; i < 2 * Count; ++i)
        player.Advance();
    player.Stop();
    ASSERT_EQ(drawn.size(), size_t(2 * Count));
    for (int i = 0; i < 2 * Count; ++i)
        EXPECT_EQ(drawn[size_t(i)], animation->Frame(i % Count).pixel(8, 8)) << i;
    EXPECT_LT(PeakBytes(), GifDecoder::FrameBudgetBytes);
}

// Small frames are kept: the second loop hands out the very pictures of the
// first.
TEST(GifPlayer, SmallScaledFramesAreKept)
{
    EnsureGuiApp();
    const auto animation = Colours(3, QSize(16, 16));
    std::vector<qint64> keys;
    TGifPlayer player(*animation, QSize(32, 32), [&](const QImage& frame) { keys.push_back(frame.cacheKey()); });
    player.Start();
    for (int i = 1; i < 6; ++i)
        player.Advance();
    player.Stop();
    ASSERT_EQ(keys.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(keys[size_t(i)], keys[size_t(i + 3)]) << i;
}

} // namespace
