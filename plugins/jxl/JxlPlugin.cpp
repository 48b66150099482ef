// The JPEG XL plug-in (libjxl): lossless and lossy, 8/16-bit and float
// samples, all delivered as 8 bits; the first frame of an animation, with
// the file's orientation applied. The profile of the delivered colours goes
// to the viewer.

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <cstring>

#include "PluginKit.h"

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
        d.Runner = JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
        if (d.Runner
            && JxlDecoderSetParallelRunner(d.Decoder, JxlThreadParallelRunner, d.Runner) != JXL_DEC_SUCCESS)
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
                const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
                const int64_t w = turned ? info.ysize : info.xsize;
                const int64_t h = turned ? info.xsize : info.ysize;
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
                // The first frame is the picture; R G B A to B G R A.
                for (int64_t y = 0; y < out.Height; ++y) {
                    uint8_t* row = out.Row(y);
                    for (int64_t x = 0; x < out.Width; ++x)
                        std::swap(row[4 * x], row[4 * x + 2]);
                }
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
};

} // namespace

SPI_IMAGE_PLUGIN(TJxl, Texts)
