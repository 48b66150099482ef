/*
 * Plays an animation with a single-shot timer. Start shows frame 0, Show draws the current frame
 * and arms the timer for its scaled delay, and each timeout runs Advance, which wraps past the
 * last frame. Scaled makes frames on demand, into a per-frame cache or into one slot for the frame
 * on screen.
 */
#include "display/TGifPlayer.h"

#include "decode/GifDecoder.h"
#include "display/uImageUtils.h"

TGifPlayer::TGifPlayer(const TGifAnimation& animation, QSize size, TDrawFrame draw)
    : Animation(animation), Size(size), Draw(std::move(draw))
{
    const int64_t scaledBytes = int64_t(size.width()) * size.height() * 4;
    // The cache exists only for an animation holding all its frames whose frames, at 4 bytes per
    // scaled pixel, fit the budget together: 100 frames at 200 x 150 need 12 000 000 bytes.
    if (!animation.Streamed() && animation.FrameCount() * scaledBytes <= GifDecoder::FrameBudgetBytes)
        ScaledFrames.resize(size_t(animation.FrameCount()));
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, this, &TGifPlayer::Advance);
}

void TGifPlayer::Advance()
{
    Timer.stop();
    if (Animation.FrameCount() == 0)
        return;
    Current = (Current + 1) % Animation.FrameCount();
    Show();
}

int TGifPlayer::PlayedDelay(int delayMs)
{
    // Integer division truncates: a 100 ms delay plays for 10000 / 120 = 83 ms.
    return delayMs * 100 / SpeedPercent;
}

void TGifPlayer::Start()
{
    Timer.stop();
    Current = 0;
    if (Animation.FrameCount() > 0)
        Show();
}

void TGifPlayer::Stop()
{
    Timer.stop();
}

const QImage& TGifPlayer::CurrentFrameImage()
{
    return Scaled(Current);
}

QImage TGifPlayer::Scale(int frame) const
{
    const QImage original = Animation.Frame(frame);
    return original.size() == Size || original.isNull() ? original
                                                        : StretchBitmap(original, Size.width(), Size.height(), 4);
}

// Kept frames are scaled once, when first shown.
const QImage& TGifPlayer::Scaled(int frame)
{
    if (!ScaledFrames.empty()) {
        QImage& scaled = ScaledFrames[size_t(frame)];
        if (scaled.isNull())
            scaled = Scale(frame);
        return scaled;
    }
    if (frame != ShownIndex) {
        Shown = QImage();  // the old frame goes before the new one is made
        Shown = Scale(frame);
        ShownIndex = frame;
    }
    return Shown;
}

void TGifPlayer::Show()
{
    Draw(Scaled(Current));
    // A single frame arms no timer, so it stays on screen.
    if (Animation.FrameCount() > 1)
        Timer.start(PlayedDelay(Animation.Delay(Current)));
}
