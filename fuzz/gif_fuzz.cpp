// GIF bytes through the viewer's one decode entry (the still path the slot
// uses) and through the whole compositor the player uses. The canvas is capped at a million pixels
// and an animation's frames at 64 MiB so that the fuzzer spends its time on parsing
// rather than on filling big canvases; the reader's own limits are tested in
// tests/decode/gif_test.cpp.
#include <cstddef>
#include <cstdint>

#include "decode/DecodePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDecodeLimits decodeLimits;
    decodeLimits.Gif.MaxCanvasPixels = int64_t(1) << 20;
    decodeLimits.Gif.FrameBudgetBytes = int64_t(64) << 20;
    const GifDecoder::TGifLimits& limits = decodeLimits.Gif;

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TDecodeResult still = DecodePicture(bytes, TPictureKind::Gif, TDecodeParams(), decodeLimits);
    if (!still.Picture.isNull()) {
        if (still.Animated || still.Status != TDecodeStatus::Ok)
            __builtin_trap();
        volatile QRgb last = still.Picture.pixel(still.Picture.width() - 1, still.Picture.height() - 1);
        (void)last;
    }

    const auto animation = GifDecoder::DecodeAnimation(data, size, limits);
    if (animation) {
        if (animation->FrameCount() < 1
            || (!animation->Streamed() && animation->Delays.size() != animation->Frames.size()))
            __builtin_trap();
        for (int i = 0; i < animation->FrameCount(); ++i) {
            const QImage frame = animation->Frame(i);
            if (frame.size() != animation->CanvasSize)
                __builtin_trap();
            volatile QRgb last = frame.pixel(frame.width() - 1, frame.height() - 1);
            (void)last;
        }
    }
    return 0;
}
