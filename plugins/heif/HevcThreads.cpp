#include "HevcThreads.h"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <cstring>

#include "ThreadKit.h"

namespace HevcThreads {

namespace {

constexpr heif_error Ok = {heif_error_Ok, heif_suberror_Unspecified, ""};

heif_error Failed(const char* message)
{
    return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

const char* Name() { return "libde265 on several threads"; }

// Above libheif's own libde265 decoder (100), so that our contexts take it.
int Supports(heif_compression_format format) { return format == heif_compression_HEVC ? 200 : 0; }

// Set on the threads that asked for our decoder. libheif decodes a grid's
// tiles on threads of its own, several at a time: a tile gets one worker, so
// that tiles times workers stay within the cores.
thread_local bool CallerThread = false;

heif_error NewDecoder(void** decoder)
{
    de265_decoder_context* ctx = de265_new_decoder();
    if (!ctx)
        return Failed("no memory for libde265");
    de265_start_worker_threads(ctx, CallerThread ? ThreadKit::DecodeThreads() : 1);
    *decoder = ctx;
    return Ok;
}

void FreeDecoder(void* decoder) { de265_free_decoder(static_cast<de265_decoder_context*>(decoder)); }

// libheif hands over NAL units each after a 4-byte big-endian length.
heif_error PushData(void* decoder, const void* data, size_t size)
{
    auto* ctx = static_cast<de265_decoder_context*>(decoder);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t at = 0;
    while (at < size) {
        if (size - at < 4)
            return Failed("truncated NAL length");
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16
            | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        if (length > size - at)
            return Failed("NAL longer than the data");
        if (!de265_isOK(de265_push_NAL(ctx, bytes + at, int(length), 0, nullptr)))
            return Failed("libde265 refused a NAL");
        at += length;
    }
    return Ok;
}

// The decoded planes copied into a libheif image, as libheif's own decoder
// delivers them (Y, Cb, Cr or Y alone, in the coded bit depth).
heif_error Convert(const de265_image* picture, heif_image** out)
{
    heif_chroma chroma = heif_chroma_420;
    switch (de265_get_chroma_format(picture)) {
    case de265_chroma_mono: chroma = heif_chroma_monochrome; break;
    case de265_chroma_420: chroma = heif_chroma_420; break;
    case de265_chroma_422: chroma = heif_chroma_422; break;
    case de265_chroma_444: chroma = heif_chroma_444; break;
    }
    const heif_colorspace space = chroma == heif_chroma_monochrome ? heif_colorspace_monochrome : heif_colorspace_YCbCr;
    heif_image* image = nullptr;
    const heif_error created = heif_image_create(de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
                                                 space, chroma, &image);
    if (created.code != heif_error_Ok)
        return created;
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    for (int c = 0; c < (chroma == heif_chroma_monochrome ? 1 : 3); ++c) {
        const int w = de265_get_image_width(picture, c), h = de265_get_image_height(picture, c);
        const int bits = de265_get_bits_per_pixel(picture, c);
        int stride = 0;
        const uint8_t* src = de265_get_image_plane(picture, c, &stride);
        const heif_error added = src ? heif_image_add_plane(image, channels[c], w, h, bits) : Failed("no plane");
        if (added.code != heif_error_Ok) {
            heif_image_release(image);
            return added;
        }
        int dstStride = 0;
        uint8_t* dst = heif_image_get_plane(image, channels[c], &dstStride);
        const size_t rowBytes = size_t(w) * ((bits + 7) / 8);
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + size_t(y) * dstStride, src + size_t(y) * stride, rowBytes);
    }
    *out = image;
    return Ok;
}

// The first picture of the pushed stream.
heif_error DecodeImage(void* decoder, heif_image** out)
{
    auto* ctx = static_cast<de265_decoder_context*>(decoder);
    de265_flush_data(ctx);
    int more = 1;
    while (more) {
        more = 0;
        const de265_error error = de265_decode(ctx, &more);
        if (!de265_isOK(error) && error != DE265_ERROR_WAITING_FOR_INPUT_DATA)
            return Failed("libde265 could not decode the picture");
        if (const de265_image* picture = de265_get_next_picture(ctx)) {
            const heif_error converted = Convert(picture, out);
            de265_release_next_picture(ctx);
            return converted;
        }
    }
    return Failed("the stream holds no picture");
}

const heif_decoder_plugin Plugin = {
    1, Name, nullptr, nullptr, Supports, NewDecoder, FreeDecoder, PushData, DecodeImage,
    nullptr, nullptr,
};

} // namespace

void Use(heif_context* ctx)
{
    if (ThreadKit::DecodeThreads() > 1) {
        CallerThread = true;
        heif_register_decoder(ctx, &Plugin);
    }
}

} // namespace HevcThreads
