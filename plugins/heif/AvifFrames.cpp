#include "AvifFrames.h"

#include <avif/avif.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "ThreadKit.h"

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

// Where a decoded frame goes on the canvas: the container's clean aperture
// cut out, then its rotation and mirroring, as libheif applies them to the
// still picture.
struct TGeometry {
    uint32_t CodedWidth = 0, CodedHeight = 0;
    avifCropRect Crop{};
    int Angle = 0;    // × 90° anticlockwise
    int Mirror = -1;  // 0: top and bottom exchanged, 1: left and right; -1: none
    bool Moves() const { return Angle != 0 || Mirror >= 0 || Crop.width != CodedWidth || Crop.height != CodedHeight; }
    uint32_t Width() const { return Angle % 2 ? Crop.height : Crop.width; }
    uint32_t Height() const { return Angle % 2 ? Crop.width : Crop.height; }
};

TGeometry Geometry(const avifImage& image)
{
    TGeometry g;
    g.CodedWidth = image.width;
    g.CodedHeight = image.height;
    g.Crop = {0, 0, image.width, image.height};
    avifCropRect crop;
    avifDiagnostics diag;
    if ((image.transformFlags & AVIF_TRANSFORM_CLAP)
        && avifCropRectConvertCleanApertureBox(&crop, &image.clap, image.width, image.height, image.yuvFormat, &diag)
        && crop.width > 0 && crop.height > 0)
        g.Crop = crop;
    if (image.transformFlags & AVIF_TRANSFORM_IROT)
        g.Angle = image.irot.angle & 3;
    if (image.transformFlags & AVIF_TRANSFORM_IMIR)
        g.Mirror = image.imir.mode ? 1 : 0;
    return g;
}

// Pixels of w × h, one uint32_t each, turned 90° anticlockwise.
std::vector<uint32_t> TurnedAnticlockwise(const std::vector<uint32_t>& src, uint32_t w, uint32_t h)
{
    std::vector<uint32_t> dst(src.size());
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x)
            dst[size_t(w - 1 - x) * h + y] = src[size_t(y) * w + x];
    }
    return dst;
}

// The converted pixels of the clean aperture, turned and mirrored onto out.
void Place(std::vector<uint32_t> pixels, const TGeometry& g, PluginKit::TOutput& out)
{
    uint32_t w = g.Crop.width, h = g.Crop.height;
    for (int i = 0; i < g.Angle; ++i) {
        pixels = TurnedAnticlockwise(pixels, w, h);
        std::swap(w, h);
    }
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t from = g.Mirror == 0 ? h - 1 - y : y;
        const uint32_t* src = pixels.data() + size_t(from) * w;
        auto* dst = reinterpret_cast<uint32_t*>(out.Row(y));
        if (g.Mirror == 1)
            std::reverse_copy(src, src + w, dst);
        else
            std::copy(src, src + w, dst);
    }
}

// A sequence's frames, decoded in order by libavif, which keeps the AV1
// decoder's state: the next frame costs one frame's decode, any other one a
// decode from the keyframe before it.
class TSequence : public PluginKit::TFrameSource {
public:
    TSequence(TDecoder decoder, const TGeometry& geometry) : Decoder(std::move(decoder)), Geometry(geometry) {}

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t& delayMs) override
    {
        if (out.Stopped(0, 1))
            return SPI_ABORT;
        const avifResult decoded = index == Decoder->imageIndex + 1 ? avifDecoderNextImage(Decoder.get())
                                                                    : avifDecoderNthImage(Decoder.get(), uint32_t(index));
        if (decoded != AVIF_RESULT_OK)
            return decoded == AVIF_RESULT_OUT_OF_MEMORY ? SPI_NO_MEMORY : SPI_FILE_READ_ERROR;
        avifImage* image = Decoder->image;
        // Every frame fills the sequence's canvas; one of another size is
        // refused rather than written beyond it.
        if (image->width != Geometry.CodedWidth || image->height != Geometry.CodedHeight)
            return SPI_FILE_READ_ERROR;
        if (const int r = out.Begin(Geometry.Width(), Geometry.Height()); r != SPI_SUCCESS)
            return r;
        if (const int r = Convert(*image, out); r != SPI_SUCCESS)
            return r;
        delayMs = int32_t(std::clamp(std::lround(Decoder->imageTiming.duration * 1000.0), 0L, long(INT32_MAX)));
        return out.Stopped(1, 1) ? SPI_ABORT : SPI_SUCCESS;
    }

private:
    // To 8-bit B G R A, alpha straight as the still decode delivers it:
    // straight into the output block unless the frame is cut or turned.
    int Convert(avifImage& image, PluginKit::TOutput& out)
    {
        std::unique_ptr<avifImage, void (*)(avifImage*)> view(avifImageCreateEmpty(), avifImageDestroy);
        if (!view || avifImageSetViewRect(view.get(), &image, &Geometry.Crop) != AVIF_RESULT_OK)
            return SPI_FILE_READ_ERROR;
        std::vector<uint32_t> turned;
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, view.get());
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.depth = 8;
        rgb.alphaPremultiplied = AVIF_FALSE;
        if (Geometry.Moves()) {
            turned.resize(size_t(rgb.width) * rgb.height);
            rgb.pixels = reinterpret_cast<uint8_t*>(turned.data());
            rgb.rowBytes = rgb.width * 4;
        } else {
            rgb.pixels = out.Row(0);
            rgb.rowBytes = uint32_t(out.Stride());
        }
        if (avifImageYUVToRGB(view.get(), &rgb) != AVIF_RESULT_OK)
            return SPI_FILE_READ_ERROR;
        if (Geometry.Moves())
            Place(std::move(turned), Geometry, out);
        if (!image.alphaPlane) {
            for (int64_t y = 0; y < out.Height; ++y) {
                uint8_t* row = out.Row(y);
                for (int64_t x = 0; x < out.Width; ++x)
                    row[4 * x + 3] = 255;
            }
        }
        return SPI_SUCCESS;
    }

    TDecoder Decoder;
    TGeometry Geometry;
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
    decoder->maxThreads = ThreadKit::DecodeThreads();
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
    const TGeometry geometry = Geometry(*decoder->image);
    if (!PluginKit::Fits(geometry.CodedWidth, geometry.CodedHeight))
        return SPI_OUT_OF_ORDER;
    info.kind = SPI_FRAMES_ANIMATION;
    info.count = decoder->imageCount;
    info.width = int32_t(geometry.Width());
    info.height = int32_t(geometry.Height());
    info.playCount = PlayCount(*decoder);
    source = std::make_unique<TSequence>(std::move(decoder), geometry);
    return SPI_SUCCESS;
}

} // namespace AvifFrames
