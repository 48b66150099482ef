#pragma once

// GIF bytes to pictures, through giflib's record API and a compositor of our
// own. Pure functions of the bytes: no settings, no state.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "decode/PictureLimits.h"

class TColorTransform;

// Makes an animation's frames as they are asked for, when they do not fit in
// memory together: a GIF's own stream, or a plug-in's frames.
class TFrameSource {
public:
    virtual ~TFrameSource() = default;
    // Frame i on the whole canvas; a frame that cannot be made gives the
    // last one that could.
    virtual QImage Frame(int i) = 0;
    // Frame i's delay in milliseconds, for a source that learns it as it
    // makes the frame; -1 while it does not know it.
    virtual int Delay(int i) const
    {
        (void)i;
        return -1;
    }
};

// An animation ready to play (a GIF's, or one a plug-in delivers frame by
// frame): every frame is the whole canvas as it looks
// while that frame is shown (disposal of the frames before it applied), so a
// player only draws Frame(i) for Delay(i) milliseconds.
//
// The frames are held in memory when they fit the frame budget together;
// otherwise the animation keeps the file's bytes and composes its frames as
// they are asked for (Streamed), holding no more than the canvas, the frame
// handed out and the picture a "restore to previous" frame returns to.
class TGifAnimation {
public:
    TGifAnimation();
    ~TGifAnimation();

    QSize CanvasSize;
    std::vector<QImage> Frames;  // held frames, Format_ARGB32_Premultiplied, CanvasSize each; empty when streamed
    // Milliseconds, one per frame, always all of them; where a streamed
    // source learns a frame's delay only as it makes the frame, Delay asks
    // it first and these stand in until then.
    std::vector<int> Delays;
    // The NETSCAPE2.0 (or ANIMEXTS1.0) loop count: -1 when the file has none,
    // 0 for ever, n > 0 to repeat the animation n more times.
    int LoopCount = -1;

    int FrameCount() const { return int(Delays.size()); }
    // Frame i. A streamed animation composes onward from the frame it gave
    // last and starts over from the first for an earlier one, so playing in
    // order costs one frame's decoding per frame. Frames after damaged data
    // in a streamed file show the last frame that was complete.
    QImage Frame(int i) const;
    int Delay(int i) const
    {
        const int learnt = Stream ? Stream->Delay(i) : -1;
        return learnt >= 0 ? learnt : Delays[size_t(i)];
    }
    bool Streamed() const { return Stream != nullptr; }
    // The pixels the animation holds: its frames, or a streamed one's canvases.
    int64_t HeldBytes() const;
    // How many times the whole animation plays; 0 means for ever. As in the
    // browsers, a loop count n plays n + 1 times and no count plays once.
    int PlayCount() const { return LoopCount < 0 ? 1 : LoopCount == 0 ? 0 : LoopCount + 1; }

    std::unique_ptr<TFrameSource> Stream;  // set by the decoder for a streamed animation
    // Converts the colours of each frame a streamed animation composes; held
    // frames are converted once, when decoded.
    std::shared_ptr<const TColorTransform> StreamColors;
    // The EXIF orientation (2-8) each frame a streamed animation composes is
    // turned by, as its first picture was; held frames are turned once.
    int StreamOrientation = 1;
};

// Makes an animation's frames later, on the loader's thread, once its first
// frame is on screen; null when there is no animation after all.
using TFramesLater = std::function<std::unique_ptr<TGifAnimation>()>;

namespace GifDecoder {

enum class TGifStatus {
    Ok,
    Unreadable,  // not a GIF, or damaged before the first frame was complete
    TooLarge,    // the canvas exceeds the limits
};

// The decoded frames of one animation may take at most this many bytes
// (frame count x canvas width x canvas height x 4): 256 MiB hold 1300 frames
// of 224 x 224 or 32 of 1920 x 1080. A file of a few kilobytes can declare
// thousands of frames on a big canvas; beyond the budget the animation is
// streamed, and when not even the few canvases of streaming fit, only its
// first frame is shown.
constexpr int64_t FrameBudgetBytes = int64_t(256) << 20;
// The canvases a streamed animation holds at once (see TGifAnimation).
constexpr int StreamCanvases = 3;

struct TGifLimits {
    // The canvas (the file's logical screen) is refused beyond this many
    // pixels, besides PictureLimits' own refusal.
    int64_t MaxCanvasPixels = PictureLimits::MaxSide * PictureLimits::MaxSide;
    int64_t FrameBudgetBytes = GifDecoder::FrameBudgetBytes;
};

// A delay of 0 or 1 hundredth of a second plays as 100 ms, as browsers do:
// such files were made for browsers and race otherwise. Longer delays play
// as written.
int DelayMs(int centiseconds);

struct TGifStill {
    TGifStatus Status = TGifStatus::Unreadable;
    // Image descriptors seen: 0, 1, or 2 (the walk stops at the second).
    int FrameCount = 0;
    // The only frame on the whole canvas when FrameCount is 1: RGB32 when
    // every pixel is opaque, else ARGB32_Premultiplied with the parts the
    // frame does not cover transparent.
    QImage Picture;
};

// For the slot: decodes the first frame and stops at a second one.
TGifStill DecodeStill(const uint8_t* data, size_t size, const TGifLimits& limits = {});

// Every frame, composited, held or streamed by the frame budget. A frame
// whose data is damaged ends the animation after the complete frames before
// it; with no complete frame, or a canvas over the limits, the result is
// null. A streamed animation keeps (shares) the bytes.
std::unique_ptr<TGifAnimation> DecodeAnimation(const QByteArray& bytes, const TGifLimits& limits = {});
std::unique_ptr<TGifAnimation> DecodeAnimation(const uint8_t* data, size_t size,
                                               const TGifLimits& limits = {});

} // namespace GifDecoder

// Reads a GIF file completely as an animation for the player; null when the
// file cannot be read or holds no complete frame. The caller owns the result.
// Only for an animation handed over before: a slot's decode keeps its own.
std::unique_ptr<TGifAnimation> LoadGifFile(const QString& path);
