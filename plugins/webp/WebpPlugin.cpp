// The WebP plug-in (libwebp): lossy, lossless and alpha; an animated file
// shows its first frame, composed on a transparent canvas, and plays its
// frames through the frame exports. An ICCP chunk's profile is handed to the
// viewer.

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "FrameKit.h"
#include "OrientationKit.h"
#include "PluginKit.h"
#include "ThreadKit.h"
#include "PreviewKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin WebP plug-in 1.0", "*.webp", "WebP"};

// WebPDecoderConfig::options and friends take int sizes.
constexpr size_t MaxInput = 0x7FFFFFFF;

int FirstFrame(const uint8_t* data, size_t size, PluginKit::TOutput& out)
{
    WebPData webp{data, size};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return SPI_OTHER_ERROR;
    options.color_mode = MODE_BGRA;
    options.use_threads = ThreadKit::DecodeThreads() > 1;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webp, &options);
    if (!decoder)
        return SPI_OUT_OF_ORDER;
    WebPAnimInfo info;
    int result = SPI_OUT_OF_ORDER;
    uint8_t* frame = nullptr;
    int timestamp = 0;
    if (WebPAnimDecoderGetInfo(decoder, &info)
        && (result = out.Begin(info.canvas_width, info.canvas_height)) == SPI_SUCCESS) {
        if (WebPAnimDecoderGetNext(decoder, &frame, &timestamp) && frame) {
            std::memcpy(out.Row(0), frame, size_t(out.Stride() * out.Height));
            result = out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
        } else {
            result = SPI_OUT_OF_ORDER;
        }
    }
    WebPAnimDecoderDelete(decoder);
    return result;
}

// An animation's frames, composed by libwebp's animation decoder, which
// keeps the canvas between frames: the next frame costs one frame's decode.
class TWebpFrames : public PluginKit::TFrameSource {
public:
    explicit TWebpFrames(WebPAnimDecoder* decoder) : Decoder(decoder) {}
    ~TWebpFrames() override { WebPAnimDecoderDelete(Decoder); }
    TWebpFrames(const TWebpFrames&) = delete;
    TWebpFrames& operator=(const TWebpFrames&) = delete;

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t& delayMs) override
    {
        WebPAnimInfo info;
        if (!WebPAnimDecoderGetInfo(Decoder, &info))
            return SPI_OTHER_ERROR;
        // Going back starts over: every frame before builds the canvas.
        if (index < Next) {
            WebPAnimDecoderReset(Decoder);
            Next = 0;
        }
        uint8_t* canvas = nullptr;
        for (; Next <= index; ++Next) {
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(Decoder, &canvas, &timestamp) || !canvas) {
                // The decoder's state is unknown now: the next call starts over.
                Next = INT32_MAX;
                return SPI_FILE_READ_ERROR;
            }
            if (Next < index && out.Stopped(Next + 1, index + 1)) {
                Next = INT32_MAX;
                return SPI_ABORT;
            }
        }
        if (const int r = out.Begin(info.canvas_width, info.canvas_height); r != SPI_SUCCESS)
            return r;
        std::memcpy(out.Row(0), canvas, size_t(out.Stride() * out.Height));
        delayMs = Duration(index);
        return out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
    }

private:
    // The frame's duration as its ANMF chunk gives it (frames count from 1
    // in the demuxer).
    int32_t Duration(int32_t index) const
    {
        WebPIterator frame;
        if (!WebPDemuxGetFrame(WebPAnimDecoderGetDemuxer(Decoder), index + 1, &frame))
            return 0;
        const int duration = frame.duration;
        WebPDemuxReleaseIterator(&frame);
        return duration;
    }

    WebPAnimDecoder* Decoder;
    int32_t Next = 0;  // the frame the decoder delivers next
};

struct TWebp {
    static std::string Codec()
    {
        const int v = WebPGetDecoderVersion();  // 0xMMmmpp
        return "libwebp " + PluginKit::Dotted(uint32_t(v >> 16) & 0xFF, uint32_t(v >> 8) & 0xFF, uint32_t(v) & 0xFF);
    }

    static bool Sniff(const uint8_t* header, size_t size)
    {
        return size >= 16 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WEBPVP8", 7) == 0;
    }

    static int Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
    {
        WebPBitstreamFeatures features;
        if (size > MaxInput || WebPGetFeatures(data, size, &features) != VP8_STATUS_OK)
            return SPI_NOT_SUPPORT;
        w = features.width;
        h = features.height;
        depth = features.has_alpha ? 32 : 24;
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        WebPDecoderConfig config;
        if (size > MaxInput || !WebPInitDecoderConfig(&config))
            return SPI_OTHER_ERROR;
        if (WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK)
            return SPI_NOT_SUPPORT;
        // The canvas size, checked before libwebp's animation decoder
        // allocates a canvas of it.
        if (!PluginKit::Fits(config.input.width, config.input.height))
            return SPI_OUT_OF_ORDER;
        if (config.input.has_animation)
            return FirstFrame(data, size, out);
        if (const int r = out.Begin(config.input.width, config.input.height); r != SPI_SUCCESS)
            return r;
        // Decoded straight into the output block, row by row through the
        // incremental decoder so that progress can be reported and obeyed.
        config.output.colorspace = MODE_BGRA;
        config.options.use_threads = ThreadKit::DecodeThreads() > 1;  // lossy filtering beside the decode
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = out.Row(0);
        config.output.u.RGBA.stride = int(out.Stride());
        config.output.u.RGBA.size = size_t(out.Stride() * out.Height);
        WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
        if (!decoder)
            return SPI_NO_MEMORY;
        int result = SPI_FILE_READ_ERROR;
        constexpr size_t Chunk = 256 << 10;
        for (size_t done = 0; done < size;) {
            const size_t n = std::min(Chunk, size - done);
            const VP8StatusCode status = WebPIAppend(decoder, data + done, n);
            done += n;
            if (status == VP8_STATUS_OK) {
                result = out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
                break;
            }
            if (status != VP8_STATUS_SUSPENDED)
                break;
            if (out.Stopped(int64_t(done), int64_t(size))) {
                result = SPI_ABORT;
                break;
            }
        }
        WebPIDelete(decoder);
        return result;
    }

    // The extended format's ICCP chunk, found by the demuxer, which reads
    // the chunk headers only.
    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        ProfileKit::TIcc icc;
        if (size > MaxInput)
            return icc;
        const WebPData webp{data, size};
        WebPDemuxer* demux = WebPDemux(&webp);
        if (!demux)
            return icc;
        WebPChunkIterator chunk;
        if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG)
            && WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
            icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        WebPDemuxDelete(demux);
        return icc;
    }

    // The EXIF chunk's orientation, which libwebp leaves to the viewer.
    static OrientationKit::TOrientation Orientation(const uint8_t* data, size_t size)
    {
        OrientationKit::TOrientation orientation;
        if (size > MaxInput)
            return orientation;
        const WebPData webp{data, size};
        WebPDemuxer* demux = WebPDemux(&webp);
        if (!demux)
            return orientation;
        WebPChunkIterator chunk;
        if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) && WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
            orientation.Value = OrientationKit::FromExifBlock(chunk.chunk.bytes, chunk.chunk.size);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        WebPDemuxDelete(demux);
        return orientation;
    }

    // libwebp's scaled decode, which still decodes every block: it answers
    // only for a preview of an eighth of the picture's side or less (as
    // thumbnails ask), where it saves most of the colour conversion and the
    // memory. 0 asks for an eighth. Animations give none.
    static int Preview(const uint8_t* data, size_t size, int32_t minLongSide, PluginKit::TOutput& out,
                       int64_t& fullW, int64_t& fullH)
    {
        WebPDecoderConfig config;
        if (size > MaxInput || !WebPInitDecoderConfig(&config)
            || WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK || config.input.has_animation)
            return SPI_NOT_SUPPORT;
        fullW = config.input.width;
        fullH = config.input.height;
        const int64_t longSide = std::max(fullW, fullH);
        const int64_t target = minLongSide > 0 ? minLongSide : longSide / 8;
        if (target < 1 || target * 8 > longSide)
            return SPI_NOT_SUPPORT;
        const int64_t w = std::max<int64_t>(1, (fullW * target + longSide / 2) / longSide);
        const int64_t h = std::max<int64_t>(1, (fullH * target + longSide / 2) / longSide);
        if (const int r = out.Begin(w, h); r != SPI_SUCCESS)
            return r;
        config.options.use_scaling = 1;
        config.options.scaled_width = int(w);
        config.options.scaled_height = int(h);
        config.options.use_threads = 1;
        config.output.colorspace = MODE_BGRA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = out.Row(0);
        config.output.u.RGBA.stride = int(out.Stride());
        config.output.u.RGBA.size = size_t(out.Stride() * out.Height);
        const VP8StatusCode status = WebPDecode(data, size, &config);
        WebPFreeDecBuffer(&config.output);
        return status == VP8_STATUS_OK ? SPI_SUCCESS : SPI_NOT_SUPPORT;
    }

    // The animation's canvas, frame count and loop count from the chunk
    // headers. The demuxer has checked that every frame lies inside the
    // canvas and that the data holds each frame it counts.
    static int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
                          std::unique_ptr<PluginKit::TFrameSource>& source)
    {
        WebPBitstreamFeatures features;
        if (size > MaxInput || WebPGetFeatures(data, size, &features) != VP8_STATUS_OK || !features.has_animation)
            return SPI_NOT_SUPPORT;
        // Checked before the animation decoder allocates its canvas.
        if (!PluginKit::Fits(features.width, features.height))
            return SPI_OUT_OF_ORDER;
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options))
            return SPI_OTHER_ERROR;
        options.color_mode = MODE_BGRA;
        options.use_threads = ThreadKit::DecodeThreads() > 1;
        const WebPData webp{data, size};
        WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webp, &options);
        if (!decoder)
            return SPI_OUT_OF_ORDER;
        auto frames = std::make_unique<TWebpFrames>(decoder);
        WebPAnimInfo anim;
        if (!WebPAnimDecoderGetInfo(decoder, &anim))
            return SPI_OTHER_ERROR;
        if (anim.frame_count < 2)
            return SPI_NOT_SUPPORT;
        if (anim.frame_count > SPI_MAX_FRAMES)
            return SPI_OUT_OF_ORDER;
        info.kind = SPI_FRAMES_ANIMATION;
        info.count = int32_t(anim.frame_count);
        info.width = int32_t(anim.canvas_width);
        info.height = int32_t(anim.canvas_height);
        info.playCount = int32_t(std::min<uint32_t>(anim.loop_count, INT32_MAX));  // 0: forever
        source = std::move(frames);
        return SPI_SUCCESS;
    }
};

} // namespace

SPI_IMAGE_PLUGIN(TWebp, Texts)
SPI_FRAMES_PLUGIN(TWebp)
SPI_ORIENTATION_PLUGIN(TWebp)
SPI_PREVIEW_PLUGIN(TWebp)
