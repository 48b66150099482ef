#include "PngRead.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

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
    if (const int r = out.Begin(width, height); r != SPI_SUCCESS)
        return r;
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

} // namespace

int Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out, PluginKit::TOutput* progress)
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
