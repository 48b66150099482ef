#include "PngRead.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "ApngLayout.h"
#include "HugePages.h"
#include "PngRows.h"

namespace PngRead {
namespace {

struct TSource {
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
};

void ReadData(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    if (count > source->Size - source->Pos)
        png_error(png, "truncated");
    std::memcpy(out, source->Data + source->Pos, count);
    source->Pos += count;
}

// Errors end the decode quietly; warnings are ignored.
void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// Only the critical chunks, tRNS and (for the profile) iCCP and sRGB are
// read; every other chunk is skipped unread, so a text chunk that claims
// gigabytes costs nothing (libpng otherwise buffers a whole text chunk
// before it checks it).
void SkipChunks(png_structp png, bool colour)
{
    static const png_byte Ignored[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                      "sBIT\0sCAL\0sPLT\0tEXt\0tIME\0zTXt";
    static const png_byte Colour[] = "iCCP\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, Ignored, int(sizeof Ignored / 5));
    if (!colour)
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, Colour, int(sizeof Colour / 5));
}

// The libpng part. Only plain data lives in this frame, since an error
// leaves it by longjmp.
int ReadRows(png_structp png, png_infop info, PluginKit::TOutput& out, PluginKit::TOutput& progress)
{
    volatile int failure = SPI_FILE_READ_ERROR;
    if (setjmp(png_jmpbuf(png)))
        return failure;
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 8 << 20);
    SkipChunks(png, false);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, low gray to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return SPI_NOT_SUPPORT;
    // The fast path may have begun the picture already, from the same header.
    if (out.Width == 0) {
        if (const int r = out.Begin(width, height); r != SPI_SUCCESS)
            return r;
    } else if (out.Width != width || out.Height != height) {
        return SPI_FILE_READ_ERROR;
    }
    const int64_t total = int64_t(passes) * height;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, out.Row(y), nullptr);
            if ((y & 63) == 0 && progress.Stopped(int64_t(pass) * height + y, total)) {
                failure = SPI_ABORT;
                png_longjmp(png, 1);
            }
        }
    }
    progress.Stopped(total, total);
    return SPI_SUCCESS;
}

// The header chunks (libpng reads and checks them) as the format of the
// fast path; false where it does not apply: interlaced pictures and anything
// libpng refuses. Plain data only, as above.
bool ReadFormat(png_structp png, png_infop info, PngRows::TFormat& format, uint32_t& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 8 << 20);
    SkipChunks(png, false);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    format.Width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    format.ColourType = png_get_color_type(png, info);
    format.Depth = png_get_bit_depth(png, info);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p key = nullptr;
    const bool trns = png_get_tRNS(png, info, &alphas, &alphaCount, &key) != 0;
    if (format.ColourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &colours, &count))
            return false;
        for (int i = 0; i < 256; ++i) {
            uint8_t* entry = &format.Palette[size_t(i) * 4];
            if (i < count) {
                entry[0] = colours[i].blue;
                entry[1] = colours[i].green;
                entry[2] = colours[i].red;
            }
            entry[3] = trns && alphas && i < alphaCount ? alphas[i] : 255;
        }
    } else if (trns && key) {
        format.HasKey = true;
        format.Key[0] = format.ColourType == PNG_COLOR_TYPE_GRAY ? key->gray : key->red;
        format.Key[1] = key->green;
        format.Key[2] = key->blue;
    }
    return true;
}

// The chunks before the first IDAT: the iCCP profile (inflated by libpng,
// which also refuses one that does not fit the colour type) unless an sRGB
// chunk says sRGB. Plain data only, as above.
bool ReadProfile(png_structp png, png_infop info, ProfileKit::TIcc& icc)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, SPI_MAX_PROFILE_BYTES + 4096);
    png_set_benign_errors(png, 1);
    SkipChunks(png, true);
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep data = nullptr;
    png_uint_32 length = 0;
    if (png_get_valid(png, info, PNG_INFO_sRGB)
        || !png_get_iCCP(png, info, &name, &compression, &data, &length) || !data)
        return false;
    icc.assign(data, data + length);
    return true;
}

// A read struct and its info, destroyed with this object.
struct TReader {
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    ~TReader() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    TReader() = default;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
};


// The IDAT chunks from the first on, each checked against its CRC, as one
// zlib stream: in place for a single chunk, else copied into storage. False
// for anything irregular, which libpng then judges.
bool IdatStream(const uint8_t* data, size_t size, std::optional<HugePages::TBuffer>& storage,
                const uint8_t*& stream, size_t& streamSize)
{
    size_t at = 8, first = 0, total = 0, chunks = 0;
    for (;;) {
        if (size - at < 12)
            return false;
        const size_t length = Apng::BigEndian32(data + at);
        if (length > size - at - 12)
            return false;
        const bool idat = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        if (!idat && chunks > 0)
            break;
        if (idat) {
            if (libdeflate_crc32(0, data + at + 4, length + 4) != Apng::BigEndian32(data + at + 8 + length))
                return false;
            if (chunks++ == 0)
                first = at;
            total += length;
        }
        at += 12 + length;
    }
    if (chunks == 1) {
        stream = data + first + 8;
        streamSize = total;
        return true;
    }
    storage.emplace(total);
    if (!storage->Data)
        return false;
    uint8_t* to = storage->Data;
    for (at = first; to < storage->Data + total;) {
        const size_t length = Apng::BigEndian32(data + at);
        std::memcpy(to, data + at + 8, length);
        to += length;
        at += 12 + length;
    }
    stream = storage->Data;
    streamSize = total;
    return true;
}

// A decompressor, freed with this object.
struct TInflater {
    libdeflate_decompressor* D = libdeflate_alloc_decompressor();
    ~TInflater() { libdeflate_free_decompressor(D); }
    TInflater() = default;
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
};

// The fast path for non-interlaced pictures: the whole IDAT stream inflated
// at once (libdeflate) into exactly the size the header implies, at the end
// of the picture where it fits, then each row unfiltered and converted
// straight into the picture. Nothing
// when it does not apply or the stream is anything but exactly the rows
// (libpng then decodes the picture, into out if begun, and judges the
// damage), else the result.
std::optional<int> DecodeInflated(const uint8_t* data, size_t size, PluginKit::TOutput& out,
                                  PluginKit::TOutput& progress)
{
    PngRows::TFormat format;
    uint32_t height = 0;
    {
        TReader reader;
        if (!reader.Info)
            return SPI_NO_MEMORY;
        TSource source{data, size, 0};
        png_set_read_fn(reader.Png, &source, ReadData);
        if (!ReadFormat(reader.Png, reader.Info, format, height))
            return std::nullopt;
    }
    const size_t rowBytes = PngRows::RowBytes(format);
    if (rowBytes == 0 || !PluginKit::Fits(format.Width, height))
        return std::nullopt;
    std::optional<HugePages::TBuffer> streamStorage;
    const uint8_t* stream = nullptr;
    size_t streamSize = 0;
    if (!IdatStream(data, size, streamStorage, stream, streamSize))
        return std::nullopt;
    const size_t rawSize = size_t(height) * (rowBytes + 1);
    TInflater inflater;
    if (!inflater.D)
        return std::nullopt;
    if (const int r = out.Begin(format.Width, height); r != SPI_SUCCESS)
        return r;
    const size_t outSize = size_t(out.Stride()) * height;
    HugePages::Advise(out.Row(0), outSize);
    // The inflated rows fit at the end of the picture unless their pixels
    // have more than 4 bytes: they are then read front to back, each before
    // its own converted row (and every one before it) could reach it.
    std::optional<HugePages::TBuffer> rawStorage;
    uint8_t* raw = out.Row(0) + outSize - rawSize;
    if (rawSize > outSize) {
        rawStorage.emplace(rawSize);
        if (!rawStorage->Data)
            return std::nullopt;
        raw = rawStorage->Data;
    }
    {
        // The other core faults the rows in while this one inflates.
        const HugePages::TPrefault prefault({{raw, rawSize}, {out.Row(0), outSize}});
        size_t inflated = 0;
        if (libdeflate_zlib_decompress(inflater.D, stream, streamSize, raw, rawSize, &inflated) != LIBDEFLATE_SUCCESS
            || inflated != rawSize)
            return std::nullopt;
    }
    streamStorage.reset();
    // Each row is unfiltered in a copy of its own against the one before.
    std::vector<uint8_t> rows(2 * (rowBytes + 1), 0);
    uint8_t* row = rows.data();
    uint8_t* prior = rows.data() + rowBytes + 1;
    const int step = PngRows::FilterStep(format);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(row, raw + size_t(y) * (rowBytes + 1), rowBytes + 1);
        if (!PngRows::Unfilter(row, prior + 1, rowBytes, step))
            return SPI_FILE_READ_ERROR;
        PngRows::Convert(format, row + 1, out.Row(y));
        std::swap(row, prior);
        if ((y & 63) == 0 && progress.Stopped(y, height))
            return SPI_ABORT;
    }
    progress.Stopped(height, height);
    return SPI_SUCCESS;
}

} // namespace

int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out, PluginKit::TOutput* progress)
{
    if (const std::optional<int> result = DecodeInflated(data, size, out, progress ? *progress : out))
        return *result;
    return DecodeWithLibpng(data, size, out, progress);
}

int DecodeWithLibpng(const uint8_t* data, size_t size, PluginKit::TOutput& out, PluginKit::TOutput* progress)
{
    TReader reader;
    if (!reader.Info)
        return SPI_NO_MEMORY;
    TSource source{data, size, 0};
    png_set_read_fn(reader.Png, &source, ReadData);
    return ReadRows(reader.Png, reader.Info, out, progress ? *progress : out);
}

ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
{
    ProfileKit::TIcc icc;
    TReader reader;
    if (!reader.Info)
        return icc;
    TSource source{data, size, 0};
    png_set_read_fn(reader.Png, &source, ReadData);
    if (!ReadProfile(reader.Png, reader.Info, icc))
        icc.clear();
    return icc;
}

} // namespace PngRead
