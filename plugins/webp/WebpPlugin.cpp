// The WebP plug-in (libwebp): lossy, lossless and alpha; an animated file
// shows its first frame, composed on a transparent canvas. An ICCP chunk's
// profile is handed to the viewer.

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

#include "PluginKit.h"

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
    options.use_threads = 1;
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
        config.options.use_threads = 1;  // lossy filtering beside the decode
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
};

} // namespace

SPI_IMAGE_PLUGIN(TWebp, Texts)
