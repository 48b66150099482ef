#include "AvifFrames.h"

#include <avif/avif.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>

namespace AvifFrames {

namespace {

#ifdef SPI_FUZZ_MAX_PICTURE_BYTES
constexpr uint32_t MaxSide = 4096;
#else
constexpr uint32_t MaxSide = 32768;
#endif

struct TDecoderDelete {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using TDecoder = std::unique_ptr<avifDecoder, TDecoderDelete>;

// A sequence's frames, decoded in order by libavif, which keeps the AV1
// decoder's state: the next frame costs one frame's decode, any other one a
// decode from the keyframe before it.
class TSequence : public PluginKit::TFrameSource {
public:
    TSequence(TDecoder decoder, uint32_t width, uint32_t height)
        : Decoder(std::move(decoder)), Width(width), Height(height)
    {
    }

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t& delayMs) override
    {
        if (out.Stopped(0, 1))
            return SPI_ABORT;
        const avifResult decoded =
            index == Decoder->imageIndex + 1 ? avifDecoderNextImage(Decoder.get()) : avifDecoderNthImage(Decoder.get(), uint32_t(index));
        if (decoded != AVIF_RESULT_OK)
            return decoded == AVIF_RESULT_OUT_OF_MEMORY ? SPI_NO_MEMORY : SPI_FILE_READ_ERROR;
        avifImage* image = Decoder->image;
        // Every frame fills the sequence's canvas; one of another size is
        // refused rather than written beyond it.
        if (image->width != Width || image->height != Height)
            return SPI_FILE_READ_ERROR;
        if (const int r = out.Begin(Width, Height); r != SPI_SUCCESS)
            return r;
        // Straight into the output block, alpha straight as the still
        // decode delivers it.
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, image);
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.depth = 8;
        rgb.alphaPremultiplied = AVIF_FALSE;
        rgb.pixels = out.Row(0);
        rgb.rowBytes = uint32_t(out.Stride());
        if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK)
            return SPI_FILE_READ_ERROR;
        if (!image->alphaPlane) {
            for (int64_t y = 0; y < out.Height; ++y) {
                uint8_t* row = out.Row(y);
                for (int64_t x = 0; x < out.Width; ++x)
                    row[4 * x + 3] = 255;
            }
        }
        delayMs = int32_t(std::clamp(std::lround(Decoder->imageTiming.duration * 1000.0), 0L, long(INT32_MAX)));
        return out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
    }

private:
    TDecoder Decoder;
    uint32_t Width, Height;
};

// Plays: libavif's repetition count, where this version has it (repeats
// after the first play); forever otherwise.
int32_t PlayCount([[maybe_unused]] const avifDecoder& decoder)
{
#ifdef AVIF_REPETITION_COUNT_INFINITE
    if (decoder.repetitionCount >= 0 && decoder.repetitionCount < INT32_MAX)
        return decoder.repetitionCount + 1;
#endif
    return 0;
}

} // namespace

bool NamesAvif(const uint8_t* data, size_t size)
{
    if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0)
        return false;
    const uint32_t box = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    const size_t end = std::min<size_t>(box, size);
    for (size_t at = 8; at + 4 <= end; at += 4) {
        if (at == 12)
            continue;  // the minor version
        if (std::memcmp(data + at, "avif", 4) == 0 || std::memcmp(data + at, "avis", 4) == 0)
            return true;
    }
    return false;
}

int Open(const uint8_t* data, size_t size, SPI_FrameSetInfo& info, std::unique_ptr<PluginKit::TFrameSource>& source)
{
    if (!NamesAvif(data, size))
        return SPI_NOT_SUPPORT;
    TDecoder decoder(avifDecoderCreate());
    if (!decoder)
        return SPI_NO_MEMORY;
    decoder->maxThreads = int(std::max(1u, std::thread::hardware_concurrency()));
    // Checked by libavif while it reads the headers, before it allocates.
    decoder->imageCountLimit = SPI_MAX_FRAMES;
    decoder->imageSizeLimit = uint32_t(std::min<int64_t>(PluginKit::MaxPictureBytes / 4, UINT32_MAX));
    decoder->imageDimensionLimit = MaxSide;
    if (avifDecoderSetIOMemory(decoder.get(), data, size) != AVIF_RESULT_OK)
        return SPI_OTHER_ERROR;
    const avifResult parsed = avifDecoderParse(decoder.get());
    if (parsed == AVIF_RESULT_OUT_OF_MEMORY)
        return SPI_NO_MEMORY;
    if (parsed != AVIF_RESULT_OK)
        return SPI_NOT_SUPPORT;
    if (decoder->imageCount < 2)
        return SPI_NOT_SUPPORT;
    const uint32_t width = decoder->image->width, height = decoder->image->height;
    if (!PluginKit::Fits(width, height))
        return SPI_OUT_OF_ORDER;
    info.kind = SPI_FRAMES_ANIMATION;
    info.count = decoder->imageCount;
    info.width = int32_t(width);
    info.height = int32_t(height);
    info.playCount = PlayCount(*decoder);
    source = std::make_unique<TSequence>(std::move(decoder), width, height);
    return SPI_SUCCESS;
}

} // namespace AvifFrames
