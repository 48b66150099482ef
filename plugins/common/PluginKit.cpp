/*
 * Implements the shared plug-in helpers: info and about texts, reading input from memory or a
 * regular file, the size limit and the output bitmap blocks. ReadInput leaves Data pointing at the
 * caller's memory or at the TInput's own Storage, so the TInput must outlive every use of Data.
 * TOutput::Begin allocates and locks both blocks, the decoder writes rows through Row, and Release
 * unlocks them and hands both handles to the caller; without Release the destructor frees them.
 */
#include "PluginKit.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// The viewer's message box; weak, so that a host without it can still load
// the plug-in.
extern "C" int MessageBox(void* hWnd, const char* text, const char* caption, unsigned int type)
    __attribute__((weak));

namespace PluginKit {

int InfoText(const char* const* texts, int count, const std::string& codec, int infono, char* buf, int buflen)
{
    if (infono < 0 || infono >= count || !buf || buflen <= 0)
        return 0;
    // Only entry 1, the name, gets the codec appended in brackets.
    const std::string text = infono == 1 ? std::string(texts[1]) + " (" + codec + ")" : std::string(texts[infono]);
    // Truncates: buflen 5 and a 9-character text copy 4 bytes and the NUL, returning 4.
    const size_t n = std::min(text.size(), size_t(buflen - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return int(n);
}

std::string AboutText(const char* name, const std::string& codec)
{
    return std::string(name) + "\n" + codec;
}

int ShowAbout(void* parent, int function, const char* name, const std::string& codec)
{
    // A host without the export (weak: the plug-in loads all the same) gets
    // the same answer as for a function that does not exist.
    if (function != 0 || !MessageBox)
        return SPI_NO_FUNCTION;
    MessageBox(parent, AboutText(name, codec).c_str(), name, MB_OK | MB_ICONINFORMATION);
    return SPI_SUCCESS;
}

std::string Dotted(uint32_t major, uint32_t minor, uint32_t patch)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

namespace {

// Reads a whole file from offset on; plain files only, so a FIFO cannot
// block the caller.
int ReadFile(const char* path, int64_t offset, std::vector<uint8_t>& out)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return SPI_FILE_READ_ERROR;
    struct stat st;
    int result = SPI_FILE_READ_ERROR;
    // A negative offset or one past the end fails; an offset equal to the size gives empty input
    // and success.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && offset >= 0 && offset <= st.st_size) {
        out.resize(size_t(st.st_size - offset));
        size_t done = 0;
        while (done < out.size()) {
            // A short read or an error ends the loop; out keeps only the bytes read, still with
            // success.
            const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, off_t(offset + int64_t(done)));
            if (got <= 0)
                break;
            done += size_t(got);
        }
        out.resize(done);
        result = SPI_SUCCESS;
    }
    ::close(fd);
    return result;
}

} // namespace

int ReadInput(const char* buf, intptr_t len, unsigned flag, TInput& input)
{
    if (!buf)
        return SPI_OTHER_ERROR;
    switch (flag & SPI_INPUT_MASK) {
    case SPI_INPUT_MEMORY:
        if (len < 0)
            return SPI_OTHER_ERROR;
        input.Data = reinterpret_cast<const uint8_t*>(buf);
        input.Size = size_t(len);
        return SPI_SUCCESS;
    case SPI_INPUT_FILE:
        // For files, len carries the offset into the file.
        if (const int r = ReadFile(buf, len, input.Storage); r != SPI_SUCCESS)
            return r;
        input.Data = input.Storage.data();
        input.Size = input.Storage.size();
        return SPI_SUCCESS;
    default:
        return SPI_NOT_SUPPORT;
    }
}

// E.g. 4000 x 3000 pixels need 48,000,000 bytes at four per pixel, which must stay within
// MaxPictureBytes.
bool Fits(int64_t width, int64_t height)
{
    // Each side below 2^31 first, so the product cannot overflow.
    return width > 0 && height > 0 && width <= INT32_MAX && height < INT32_MAX
        && width * height <= MaxPictureBytes / 4;
}

TOutput::~TOutput()
{
    // Pixels is set only while Bits is locked.
    if (Pixels)
        LocalUnlock(Bits);
    LocalFree(Info);
    LocalFree(Bits);
}

int TOutput::Begin(int64_t width, int64_t height)
{
    // A second Begin on the same TOutput is refused like an oversized picture.
    if (Info || !Fits(width, height))
        return SPI_OUT_OF_ORDER;
    Info = LocalAlloc(LHND, sizeof(BITMAPINFOHEADER));
    Bits = LocalAlloc(LMEM_MOVEABLE, size_t(width * height * 4));
    auto* header = static_cast<BITMAPINFOHEADER*>(LocalLock(Info));
    Pixels = static_cast<uint8_t*>(LocalLock(Bits));
    // Handles already allocated stay in Info and Bits, so the destructor frees them.
    if (!header || !Pixels)
        return SPI_NO_MEMORY;
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = int32_t(width);
    // Row(0) is therefore the top row.
    header->biHeight = -int32_t(height);  // rows top-down
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    header->biSizeImage = uint32_t(width * height * 4);
    LocalUnlock(Info);
    // Width is set only on success; callers test Width == 0 to see that Begin never succeeded.
    Width = width;
    Height = height;
    return SPI_SUCCESS;
}

bool TOutput::Stopped(int64_t done, int64_t total)
{
    if (!Progress)
        return false;
    const int denom = 1000;
    // Thousandths, with done clamped to total: 250 of 1000 rows gives 250/1000; a total of 0
    // reports 0.
    const int num = total > 0 ? int(std::min<int64_t>(done, total) * denom / total) : 0;
    return Progress(num, denom, UserValue) != 0;
}

void TOutput::Release(HLOCAL* info, HLOCAL* bits)
{
    // Callers check Width first, so Bits is locked here.
    LocalUnlock(Bits);
    Pixels = nullptr;
    *info = Info;
    *bits = Bits;
    // Clearing the handles keeps the destructor from freeing what the caller now owns.
    Info = Bits = nullptr;
}

} // namespace PluginKit
