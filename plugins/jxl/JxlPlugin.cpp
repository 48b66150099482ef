// The JPEG XL plug-in (libjxl): lossless and lossy, 8/16-bit and float
// samples, all delivered as 8 bits; the first frame of an animation, with
// the file's orientation applied, and its frames through the frame exports.
// The profile of the delivered colours goes to the viewer.

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "FrameKit.h"
#include "OrientationKit.h"
#include "PluginKit.h"
#include "ThreadKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin JPEG XL plug-in 1.0", "*.jxl", "JPEG XL"};

struct TDecoder {
    JxlDecoder* Decoder = JxlDecoderCreate(nullptr);
    void* Runner = nullptr;
    ~TDecoder()
    {
        if (Decoder)
            JxlDecoderDestroy(Decoder);
        if (Runner)
            JxlThreadParallelRunnerDestroy(Runner);
    }
};

// Called at JXL_DEC_COLOR_ENCODING by the decode and the profile alike, so
// that both see the same colours. An XYB-coded picture whose original colours
// come as an ICC profile would be delivered in linear sRGB, which 8-bit
// samples band: sRGB is asked for instead.
bool ChooseOutputColour(JxlDecoder* decoder, const JxlBasicInfo& info)
{
    if (info.uses_original_profile
        || JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, nullptr)
            == JXL_DEC_SUCCESS)
        return true;
    JxlColorEncoding srgb{};
    srgb.color_space = info.num_color_channels == 1 ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
    srgb.white_point = JXL_WHITE_POINT_D65;
    srgb.primaries = JXL_PRIMARIES_SRGB;
    srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    srgb.rendering_intent = JXL_RENDERING_INTENT_RELATIVE;
    return JxlDecoderSetPreferredColorProfile(decoder, &srgb) == JXL_DEC_SUCCESS;
}

// Whether the delivered colours are sRGB's (or sRGB gray's): no profile.
bool DeliversSrgb(JxlDecoder* decoder)
{
    JxlColorEncoding c;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &c) != JXL_DEC_SUCCESS)
        return false;
    return c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB
        && (c.color_space == JXL_COLOR_SPACE_GRAY
            || (c.color_space == JXL_COLOR_SPACE_RGB && c.primaries == JXL_PRIMARIES_SRGB));
}

// The size of the delivered pixels: the file's orientation applied.
void OrientedSize(const JxlBasicInfo& info, int64_t& w, int64_t& h)
{
    const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
    w = turned ? info.ysize : info.xsize;
    h = turned ? info.xsize : info.ysize;
}

// The parallel runner on ThreadKit's threads (none for one thread: the
// decode runs on the caller's); false when it cannot be attached.
bool AttachRunner(TDecoder& d)
{
    const int threads = ThreadKit::DecodeThreads();
    if (threads < 2)
        return true;
    d.Runner = JxlThreadParallelRunnerCreate(nullptr, size_t(threads));
    return !d.Runner || JxlDecoderSetParallelRunner(d.Decoder, JxlThreadParallelRunner, d.Runner) == JXL_DEC_SUCCESS;
}

// B G R A from libjxl's R G B A.
void SwapRedBlue(PluginKit::TOutput& out)
{
    for (int64_t y = 0; y < out.Height; ++y) {
        uint8_t* row = out.Row(y);
        for (int64_t x = 0; x < out.Width; ++x)
            std::swap(row[4 * x], row[4 * x + 2]);
    }
}

// A frame's duration in ticks of the animation header's rate, in ms.
int32_t DelayMs(const JxlAnimationHeader& animation, uint32_t ticks)
{
    if (animation.tps_numerator == 0)
        return 0;
    const uint64_t ms = uint64_t(ticks) * 1000u * animation.tps_denominator / animation.tps_numerator;
    return int32_t(std::min<uint64_t>(ms, INT32_MAX));
}

// An animation's frames as libjxl composes them (coalesced: each one the
// whole canvas). The decoder and its input stay between frames, so that the
// next frame continues where the last ended; any other frame rewinds and
// skips to it, which libjxl makes cheap for frames that later ones do not
// build on.
class TJxlFrames : public PluginKit::TFrameSource {
public:
    TJxlFrames(const uint8_t* data, size_t size) : Data(data), Size(size) {}

    // SPI_SUCCESS when the decoder is set up to read from the start.
    int Start()
    {
        if (!D.Decoder)
            return SPI_NO_MEMORY;
        return AttachRunner(D) ? Rewind() : SPI_OTHER_ERROR;
    }

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t& delayMs) override
    {
        if (out.Stopped(0, 1))
            return SPI_ABORT;
        if (index < Next) {
            if (const int r = Rewind(); r != SPI_SUCCESS)
                return r;
        }
        if (index > Next) {
            JxlDecoderSkipFrames(D.Decoder, size_t(index - Next));
            Next = index;
        }
        const int r = Decode(out, delayMs);
        // A failed frame leaves the decoder somewhere inside the stream: the
        // next call starts over.
        Next = r == SPI_SUCCESS || r == SPI_ABORT ? index + 1 : INT32_MAX;
        return r;
    }

private:
    // Back to the start of the stream. libjxl forgets the events asked for
    // when it rewinds: they are asked for again.
    int Rewind()
    {
        JxlDecoderRewind(D.Decoder);
        Next = 0;
        const int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FRAME | JXL_DEC_FULL_IMAGE;
        if (JxlDecoderSubscribeEvents(D.Decoder, events) != JXL_DEC_SUCCESS
            || JxlDecoderSetInput(D.Decoder, Data, Size) != JXL_DEC_SUCCESS)
            return SPI_OTHER_ERROR;
        JxlDecoderCloseInput(D.Decoder);
        return SPI_SUCCESS;
    }

    // Runs the decoder up to the end of the next frame it shows.
    int Decode(PluginKit::TOutput& out, int32_t& delayMs)
    {
        const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        for (;;) {
            switch (JxlDecoderProcessInput(D.Decoder)) {
            case JXL_DEC_BASIC_INFO:
                if (JxlDecoderGetBasicInfo(D.Decoder, &Info) != JXL_DEC_SUCCESS)
                    return SPI_FILE_READ_ERROR;
                break;
            case JXL_DEC_COLOR_ENCODING:
                if (!ChooseOutputColour(D.Decoder, Info))
                    return SPI_FILE_READ_ERROR;
                break;
            case JXL_DEC_FRAME: {
                JxlFrameHeader header;
                if (JxlDecoderGetFrameHeader(D.Decoder, &header) != JXL_DEC_SUCCESS)
                    return SPI_FILE_READ_ERROR;
                delayMs = DelayMs(Info.animation, header.duration);
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                int64_t w = 0, h = 0;
                OrientedSize(Info, w, h);
                if (const int r = out.Begin(w, h); r != SPI_SUCCESS)
                    return r;
                size_t needed = 0;
                if (JxlDecoderImageOutBufferSize(D.Decoder, &format, &needed) != JXL_DEC_SUCCESS
                    || needed != size_t(out.Stride() * out.Height)
                    || JxlDecoderSetImageOutBuffer(D.Decoder, &format, out.Row(0), needed) != JXL_DEC_SUCCESS)
                    return SPI_FILE_READ_ERROR;
                break;
            }
            case JXL_DEC_FULL_IMAGE:
                if (out.Width == 0)
                    return SPI_FILE_READ_ERROR;
                SwapRedBlue(out);
                return out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
            default:
                // An error, or the stream ended before the frame.
                return SPI_FILE_READ_ERROR;
            }
        }
    }

    const uint8_t* Data;
    size_t Size;
    TDecoder D;
    JxlBasicInfo Info{};
    int32_t Next = 0;  // the frame the decoder delivers next
};

// Counts the frames shown (coalesced frames) from their headers: with no
// pixels asked for, libjxl skips each frame's data. The whole stream must
// hold together; more frames than the viewer takes end the count early.
int CountFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& set, int32_t& count)
{
    TDecoder d;
    if (!d.Decoder || JxlDecoderSubscribeEvents(d.Decoder, JXL_DEC_BASIC_INFO | JXL_DEC_FRAME) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(d.Decoder, data, size) != JXL_DEC_SUCCESS)
        return SPI_NOT_SUPPORT;
    JxlDecoderCloseInput(d.Decoder);
    count = 0;
    for (;;) {
        switch (JxlDecoderProcessInput(d.Decoder)) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(d.Decoder, &info) != JXL_DEC_SUCCESS)
                return SPI_NOT_SUPPORT;
            if (!info.have_animation)
                return SPI_NOT_SUPPORT;
            int64_t w = 0, h = 0;
            OrientedSize(info, w, h);
            if (!PluginKit::Fits(w, h))
                return SPI_OUT_OF_ORDER;
            set.width = int32_t(w);
            set.height = int32_t(h);
            set.playCount = int32_t(std::min<uint32_t>(info.animation.num_loops, INT32_MAX));  // 0: forever
            break;
        }
        case JXL_DEC_FRAME:
            if (++count > SPI_MAX_FRAMES)
                return SPI_OUT_OF_ORDER;
            break;
        case JXL_DEC_SUCCESS:
            return SPI_SUCCESS;
        default:
            return SPI_FILE_READ_ERROR;
        }
    }
}

struct TJxl {
    static std::string Codec()
    {
        const uint32_t v = JxlDecoderVersion();  // major × 1000000 + minor × 1000 + patch
        return "libjxl " + PluginKit::Dotted(v / 1000000, v / 1000 % 1000, v % 1000);
    }

    static bool Sniff(const uint8_t* header, size_t size)
    {
        const JxlSignature s = JxlSignatureCheck(header, size);
        return s == JXL_SIG_CODESTREAM || s == JXL_SIG_CONTAINER;
    }

    static int Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
    {
        TDecoder d;
        if (!d.Decoder || JxlDecoderSubscribeEvents(d.Decoder, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS
            || JxlDecoderSetInput(d.Decoder, data, size) != JXL_DEC_SUCCESS)
            return SPI_NOT_SUPPORT;
        JxlDecoderCloseInput(d.Decoder);
        JxlBasicInfo info;
        if (JxlDecoderProcessInput(d.Decoder) != JXL_DEC_BASIC_INFO
            || JxlDecoderGetBasicInfo(d.Decoder, &info) != JXL_DEC_SUCCESS)
            return SPI_NOT_SUPPORT;
        w = info.xsize;
        h = info.ysize;
        depth = info.alpha_bits ? 32 : 24;
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        TDecoder d;
        if (!d.Decoder)
            return SPI_NO_MEMORY;
        if (!AttachRunner(d))
            return SPI_OTHER_ERROR;
        const int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE;
        if (JxlDecoderSubscribeEvents(d.Decoder, events) != JXL_DEC_SUCCESS
            || JxlDecoderSetInput(d.Decoder, data, size) != JXL_DEC_SUCCESS)
            return SPI_NOT_SUPPORT;
        JxlDecoderCloseInput(d.Decoder);
        const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        JxlBasicInfo info{};  // BASIC_INFO comes before COLOR_ENCODING
        for (;;) {
            switch (JxlDecoderProcessInput(d.Decoder)) {
            case JXL_DEC_COLOR_ENCODING:
                if (!ChooseOutputColour(d.Decoder, info))
                    return SPI_FILE_READ_ERROR;
                break;
            case JXL_DEC_BASIC_INFO: {
                // The size with the orientation applied, checked before the
                // pixels are allocated.
                if (JxlDecoderGetBasicInfo(d.Decoder, &info) != JXL_DEC_SUCCESS)
                    return SPI_FILE_READ_ERROR;
                int64_t w = 0, h = 0;
                OrientedSize(info, w, h);
                if (const int r = out.Begin(w, h); r != SPI_SUCCESS)
                    return r;
                if (out.Stopped(0, 1))
                    return SPI_ABORT;
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t needed = 0;
                if (out.Width == 0 || JxlDecoderImageOutBufferSize(d.Decoder, &format, &needed) != JXL_DEC_SUCCESS
                    || needed != size_t(out.Stride() * out.Height)
                    || JxlDecoderSetImageOutBuffer(d.Decoder, &format, out.Row(0), needed) != JXL_DEC_SUCCESS)
                    return SPI_FILE_READ_ERROR;
                break;
            }
            case JXL_DEC_FULL_IMAGE:
                // The first frame is the picture.
                SwapRedBlue(out);
                return out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
            default:
                // An error, input that ends early, or a stream without a frame.
                return SPI_FILE_READ_ERROR;
            }
        }
    }

    // The profile of the delivered pixels, known once the colour encoding is
    // read: before any frame is decoded.
    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        ProfileKit::TIcc icc;
        TDecoder d;
        if (!d.Decoder || JxlDecoderSubscribeEvents(d.Decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING) != JXL_DEC_SUCCESS
            || JxlDecoderSetInput(d.Decoder, data, size) != JXL_DEC_SUCCESS)
            return icc;
        JxlDecoderCloseInput(d.Decoder);
        JxlBasicInfo info;
        if (JxlDecoderProcessInput(d.Decoder) != JXL_DEC_BASIC_INFO
            || JxlDecoderGetBasicInfo(d.Decoder, &info) != JXL_DEC_SUCCESS
            || JxlDecoderProcessInput(d.Decoder) != JXL_DEC_COLOR_ENCODING || !ChooseOutputColour(d.Decoder, info)
            || DeliversSrgb(d.Decoder))
            return icc;
        size_t length = 0;
        if (JxlDecoderGetICCProfileSize(d.Decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &length) != JXL_DEC_SUCCESS
            || length == 0 || length > SPI_MAX_PROFILE_BYTES)
            return icc;
        icc.resize(length);
        if (JxlDecoderGetColorAsICCProfile(d.Decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, icc.data(), length)
            != JXL_DEC_SUCCESS)
            icc.clear();
        return icc;
    }

    // libjxl turns the pixels by the stream's own orientation field (the
    // default of JxlDecoderSetKeepOrientation): the viewer only names it.
    // Its basic info tells the field only to a decoder that keeps it.
    static OrientationKit::TOrientation Orientation(const uint8_t* data, size_t size)
    {
        TDecoder d;
        JxlBasicInfo info;
        if (!d.Decoder || JxlDecoderSetKeepOrientation(d.Decoder, JXL_TRUE) != JXL_DEC_SUCCESS
            || JxlDecoderSubscribeEvents(d.Decoder, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS
            || JxlDecoderSetInput(d.Decoder, data, size) != JXL_DEC_SUCCESS)
            return {};
        JxlDecoderCloseInput(d.Decoder);
        if (JxlDecoderProcessInput(d.Decoder) != JXL_DEC_BASIC_INFO
            || JxlDecoderGetBasicInfo(d.Decoder, &info) != JXL_DEC_SUCCESS)
            return {};
        return {int(info.orientation), true};
    }

    static int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
                          std::unique_ptr<PluginKit::TFrameSource>& source)
    {
        int32_t count = 0;
        if (const int r = CountFrames(data, size, info, count); r != SPI_SUCCESS)
            return r;
        if (count < 2)
            return SPI_NOT_SUPPORT;
        info.kind = SPI_FRAMES_ANIMATION;
        info.count = count;
        auto frames = std::make_unique<TJxlFrames>(data, size);
        if (const int r = frames->Start(); r != SPI_SUCCESS)
            return r;
        source = std::move(frames);
        return SPI_SUCCESS;
    }
};

} // namespace

SPI_IMAGE_PLUGIN(TJxl, Texts)
SPI_FRAMES_PLUGIN(TJxl)
SPI_ORIENTATION_PLUGIN(TJxl)
