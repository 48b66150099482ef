// The HEIF plug-in (libheif): HEIC and AVIF, 8 and 10 bits; the primary
// image with the container's rotation and mirroring applied. Its colour
// (an ICC profile, or coded primaries and curve) goes to the viewer as a
// profile. AVIF sequences play their frames through libavif.

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "AvifFrames.h"
#include "HevcThreads.h"
#include "PluginKit.h"
#include "ThreadKit.h"
#include "PreviewKit.h"

namespace {

const char* const Texts[] = {"00IN", "Zorvin HEIF plug-in 1.0",
                             "*.heic;*.heif;*.hif", "HEIF", "*.avif", "AVIF"};

#ifdef SPI_FUZZ_MAX_PICTURE_BYTES
constexpr int MaxSide = 4096;
#else
constexpr int MaxSide = 32768;
#endif

// The context and primary image of the data, freed with this object.
struct TPrimary {
    heif_context* Context = nullptr;
    heif_image_handle* Handle = nullptr;

    TPrimary(const uint8_t* data, size_t size)
    {
        Context = heif_context_alloc();
        if (!Context)
            return;
        // libheif sizes its planes from the coded stream, which may promise
        // more than the container says: its per-side limit bounds them. The
        // viewer's limit allows 16384 x 16384; panoramas may be longer.
        heif_context_set_maximum_image_size_limit(Context, MaxSide);
        // A grid's tiles decode side by side; a single HEVC picture on
        // libde265's workers.
        heif_context_set_max_decoding_threads(Context, ThreadKit::DecodeThreads());
        HevcThreads::Use(Context);
        if (heif_context_read_from_memory_without_copy(Context, data, size, nullptr).code != heif_error_Ok
            || heif_context_get_primary_image_handle(Context, &Handle).code != heif_error_Ok)
            Handle = nullptr;
    }
    ~TPrimary()
    {
        if (Handle)
            heif_image_handle_release(Handle);
        if (Context)
            heif_context_free(Context);
    }
    TPrimary(const TPrimary&) = delete;
    TPrimary& operator=(const TPrimary&) = delete;
};

// Coded colour (ISO/IEC 23091-2) as a profile. The primaries come as
// chromaticities from libheif. The BT.709 family of curves is taken for
// sRGB's, as pictures coded with them are meant to look on an sRGB display;
// BT.709 primaries on such a curve are sRGB: no profile. Curves that need
// tone mapping (PQ, HLG) are not described: those pictures go out as sRGB.
ProfileKit::TIcc CodedColour(const heif_color_profile_nclx& nclx)
{
    ProfileKit::TCurve curve;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_unspecified:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_SMPTE_240M:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
    case heif_transfer_characteristic_IEC_61966_2_1:
        curve = ProfileKit::TCurve::Srgb;
        break;
    case heif_transfer_characteristic_linear: curve = ProfileKit::TCurve::Linear; break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M: curve = ProfileKit::TCurve::Gamma22; break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G: curve = ProfileKit::TCurve::Gamma28; break;
    default: return {};
    }
    const bool srgbPrimaries = nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5
        || nclx.color_primaries == heif_color_primaries_unspecified;
    if (srgbPrimaries && curve == ProfileKit::TCurve::Srgb)
        return {};
    static const float Srgb[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
    const float coded[8] = {nclx.color_primary_red_x,   nclx.color_primary_red_y,   nclx.color_primary_green_x,
                            nclx.color_primary_green_y, nclx.color_primary_blue_x,  nclx.color_primary_blue_y,
                            nclx.color_primary_white_x, nclx.color_primary_white_y};
    const float* xy = srgbPrimaries ? Srgb : coded;
    return ProfileKit::FromPrimaries(xy, curve, "HEIF coded colour");
}

// Whether a thumbnail item's colours are the primary image's: the same
// colr box, or none (a thumbnail made from the picture, as encoders write
// them). Pixels of other colours would change when the picture replaces them.
bool SameColour(const heif_image_handle* primary, const heif_image_handle* thumbnail)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(thumbnail);
    if (type == heif_color_profile_type_not_present)
        return true;
    if (type != heif_image_handle_get_color_profile_type(primary))
        return false;
    if (type != heif_color_profile_type_nclx) {
        const size_t length = heif_image_handle_get_raw_color_profile_size(primary);
        if (length == 0 || length > SPI_MAX_PROFILE_BYTES
            || length != heif_image_handle_get_raw_color_profile_size(thumbnail))
            return false;
        std::vector<uint8_t> a(length), b(length);
        return heif_image_handle_get_raw_color_profile(primary, a.data()).code == heif_error_Ok
            && heif_image_handle_get_raw_color_profile(thumbnail, b.data()).code == heif_error_Ok && a == b;
    }
    heif_color_profile_nclx* a = nullptr;
    heif_color_profile_nclx* b = nullptr;
    heif_image_handle_get_nclx_color_profile(primary, &a);
    heif_image_handle_get_nclx_color_profile(thumbnail, &b);
    const bool same = a && b && a->color_primaries == b->color_primaries
        && a->transfer_characteristics == b->transfer_characteristics;
    heif_nclx_color_profile_free(a);
    heif_nclx_color_profile_free(b);
    return same;
}

// The thumbnail item of the primary image that serves a preview of at least
// minLongSide pixels: the smallest that is big enough. Null for none; the
// caller releases it.
heif_image_handle* ChooseThumbnail(const heif_image_handle* primary, int32_t minLongSide)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    heif_image_handle* best = nullptr;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumbnail).code != heif_error_Ok || !thumbnail)
            continue;
        const auto longSide = [](const heif_image_handle* h) {
            return std::max(heif_image_handle_get_width(h), heif_image_handle_get_height(h));
        };
        if (longSide(thumbnail) >= minLongSide && SameColour(primary, thumbnail)
            && (!best || longSide(thumbnail) < longSide(best)))
            std::swap(best, thumbnail);
        if (thumbnail)
            heif_image_handle_release(thumbnail);
    }
    return best;
}

// Decodes a handle (with its rotation and mirroring) into out as 8-bit
// B, G, R, A.
int DecodeHandle(heif_image_handle* handle, PluginKit::TOutput& out)
{
    heif_decoding_options* options = heif_decoding_options_alloc();
    if (!options)
        return SPI_NO_MEMORY;
    options->ignore_transformations = 0;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                                               options);
    heif_decoding_options_free(options);
    if (error.code != heif_error_Ok || !image)
        return SPI_FILE_READ_ERROR;
    int result = SPI_FILE_READ_ERROR;
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int64_t w = heif_image_get_width(image, heif_channel_interleaved);
    const int64_t h = heif_image_get_height(image, heif_channel_interleaved);
    if (pixels && w > 0 && h > 0 && stride >= w * 4
        && heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved) == 8
        && (result = out.Begin(w, h)) == SPI_SUCCESS) {
        for (int64_t y = 0; y < h; ++y) {
            const uint8_t* src = pixels + y * stride;
            uint8_t* dst = out.Row(y);
            for (int64_t x = 0; x < w; ++x) {
                dst[4 * x] = src[4 * x + 2];
                dst[4 * x + 1] = src[4 * x + 1];
                dst[4 * x + 2] = src[4 * x];
                dst[4 * x + 3] = src[4 * x + 3];
            }
        }
    }
    heif_image_release(image);
    return result;
}

struct THeif {
    static std::string Codec() { return std::string("libheif ") + heif_get_version(); }

    static bool Sniff(const uint8_t* header, size_t size)
    {
        // An ISO box file whose brands name HEIF or AVIF still images, or an
        // AVIF sequence (which libheif's check calls unsupported, though it
        // reads the sequence's still picture).
        if (size < 12 || std::memcmp(header + 4, "ftyp", 4) != 0)
            return false;
        const heif_filetype_result type = heif_check_filetype(header, int(std::min<size_t>(size, 1 << 20)));
        return type == heif_filetype_yes_supported || type == heif_filetype_maybe
            || AvifFrames::NamesAvif(header, size);
    }

    static int Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
    {
        TPrimary primary(data, size);
        if (!primary.Handle)
            return SPI_NOT_SUPPORT;
        w = heif_image_handle_get_width(primary.Handle);
        h = heif_image_handle_get_height(primary.Handle);
        depth = heif_image_handle_has_alpha_channel(primary.Handle) ? 32 : 24;
        return SPI_SUCCESS;
    }

    static int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
    {
        TPrimary primary(data, size);
        if (!primary.Handle)
            return SPI_NOT_SUPPORT;
        // The size after rotation, checked before anything is decoded.
        const int64_t width = heif_image_handle_get_width(primary.Handle);
        const int64_t height = heif_image_handle_get_height(primary.Handle);
        if (!PluginKit::Fits(width, height))
            return SPI_OUT_OF_ORDER;
        const int result = DecodeHandle(primary.Handle, out);
        return result == SPI_SUCCESS && out.Stopped(1, 1) ? SPI_ABORT : result;
    }

    // The primary image's colr box, read from the container: an ICC
    // profile as it is, coded colour turned into one.
    static ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
    {
        ProfileKit::TIcc icc;
        TPrimary primary(data, size);
        if (!primary.Handle)
            return icc;
        const size_t length = heif_image_handle_get_raw_color_profile_size(primary.Handle);
        if (length > 0 && length <= SPI_MAX_PROFILE_BYTES) {
            icc.resize(length);
            if (heif_image_handle_get_raw_color_profile(primary.Handle, icc.data()).code != heif_error_Ok)
                icc.clear();
            return icc;
        }
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(primary.Handle, &nclx).code != heif_error_Ok || !nclx)
            return icc;
        try {
            icc = CodedColour(*nclx);
        } catch (...) {
            heif_nclx_color_profile_free(nclx);
            throw;
        }
        heif_nclx_color_profile_free(nclx);
        return icc;
    }

    // The primary image's thumbnail item, decoded as the picture is; PreviewKit
    // refuses one of another shape.
    static int Preview(const uint8_t* data, size_t size, int32_t minLongSide, PluginKit::TOutput& out,
                       int64_t& fullW, int64_t& fullH)
    {
        TPrimary primary(data, size);
        if (!primary.Handle)
            return SPI_NOT_SUPPORT;
        fullW = heif_image_handle_get_width(primary.Handle);
        fullH = heif_image_handle_get_height(primary.Handle);
        heif_image_handle* thumbnail = ChooseThumbnail(primary.Handle, minLongSide);
        if (!thumbnail)
            return SPI_NOT_SUPPORT;
        const int result = DecodeHandle(thumbnail, out);
        heif_image_handle_release(thumbnail);
        return result;
    }

    static int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
                          std::unique_ptr<PluginKit::TFrameSource>& source)
    {
        return AvifFrames::Open(data, size, info, source);
    }
};

} // namespace

SPI_IMAGE_PLUGIN(THeif, Texts)
SPI_FRAMES_PLUGIN(THeif)
SPI_PREVIEW_PLUGIN(THeif)
