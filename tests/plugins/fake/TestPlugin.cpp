// A plug-in built only for the tests, in several kinds chosen at compile time:
//   PLUGIN_VERSION  the API version text; undefined: no GetPluginInfo at all
//   PLUGIN_LETTER   reads data starting "ZT" + this letter, or "ZT*"
//   PLUGIN_FILTER   its file-type filter, joined by ";" with PLUGIN_FILTER2
//   PLUGIN_FAILS    says yes in IsSupported and then fails in GetPicture
//   PLUGIN_HOSTILE  hands back the blocks that the data describes:
//                   "ZTH!", u32 info size, u32 bits size, then the info
//                   block's bytes; the bits block is filled with 0x5A
//   PLUGIN_ARCHIVE  exports the archive functions
//   PLUGIN_PROFILE  exports GetPictureProfile, answering as the fourth byte
//                   of the data says: 'G' a block of the bytes after it,
//                   'O' a block one byte over the viewer's bound starting
//                   with them, 'U' a handle the viewer never issued, any
//                   other SPI_NOT_SUPPORT
//   PLUGIN_ENDLESS_INFO    answers GetPluginInfo for every number: a filter
//                          and a format name without end
//   PLUGIN_STUCK_INFO      never returns from GetPluginInfo for its formats
//   PLUGIN_STUCK_SUPPORTED never returns from IsSupported on its own data
//   PLUGIN_STUCK_PICTURE   says yes in IsSupported and never returns from
//                          GetPicture
// A picture it decodes is 2 × 1, 32-bit top-down: its letter as the blue
// value of the first pixel, and a pixel of (10, 20, 30, alpha 128) beside it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "SusiePlugin.h"

namespace {

#ifdef PLUGIN_FILTER2
#define FILTER PLUGIN_FILTER ";" PLUGIN_FILTER2
#else
#define FILTER PLUGIN_FILTER
#endif
#ifdef PLUGIN_VERSION
const char* const Texts[] = {PLUGIN_VERSION, "test plug-in " PLUGIN_NAME, FILTER, "Test"};
#endif

bool Mine(const uint8_t* p)
{
    return p[0] == 'Z' && p[1] == 'T' && (p[2] == PLUGIN_LETTER || p[2] == '*');
}

// A call that never comes back, sleeping rather than spinning. It first
// makes the file that TEST_PLUGIN_STUCK_MARK names, so that a test knows.
[[maybe_unused]] [[noreturn]] void Stuck()
{
    if (const char* mark = std::getenv("TEST_PLUGIN_STUCK_MARK"))
        ::close(::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    for (;;)
        ::pause();
}

[[maybe_unused]] uint32_t Read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

extern "C" {

#ifdef PLUGIN_VERSION
SPI_EXPORT int GetPluginInfo(int infono, char* buf, int buflen)
{
#ifdef PLUGIN_STUCK_INFO
    if (infono >= 2)
        Stuck();
#endif
#ifdef PLUGIN_ENDLESS_INFO
    if (infono >= 2 && buflen > 0) {
        std::snprintf(buf, size_t(buflen), infono % 2 == 0 ? "*.e%d" : "Endless %d", infono);
        return int(std::strlen(buf));
    }
#endif
    if (infono < 0 || infono >= int(sizeof Texts / sizeof Texts[0]) || buflen <= 0)
        return 0;
    std::strncpy(buf, Texts[infono], size_t(buflen));
    buf[buflen - 1] = '\0';
    return int(std::strlen(buf));
}
#endif

SPI_EXPORT int IsSupported(const char*, const void* dw)
{
    const bool mine = Mine(static_cast<const uint8_t*>(dw));
#ifdef PLUGIN_STUCK_SUPPORTED
    if (mine)
        Stuck();
#endif
    return mine;
}

SPI_EXPORT int GetPictureInfo(const char* buf, intptr_t len, unsigned, PictureInfo* info)
{
    if (len < 4 || !Mine(reinterpret_cast<const uint8_t*>(buf)))
        return SPI_NOT_SUPPORT;
    *info = PictureInfo{};
    info->width = 2;
    info->height = 1;
    info->colorDepth = 32;
    info->hInfo = LocalAlloc(LMEM_MOVEABLE, 16);  // a text block the host frees
    return SPI_SUCCESS;
}

SPI_EXPORT int GetPicture(const char* buf, intptr_t len, unsigned flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                          SPI_PROGRESS progress, intptr_t lData)
{
    const auto* data = reinterpret_cast<const uint8_t*>(buf);
    if ((flag & SPI_INPUT_MASK) != SPI_INPUT_MEMORY || len < 4 || !Mine(data))
        return SPI_NOT_SUPPORT;
#ifdef PLUGIN_STUCK_PICTURE
    (void)pHBInfo, (void)pHBm, (void)progress, (void)lData;
    Stuck();
#elif defined(PLUGIN_FAILS)
    (void)pHBInfo, (void)pHBm, (void)progress, (void)lData;
    return SPI_OUT_OF_ORDER;
#elif defined(PLUGIN_HOSTILE)
    (void)progress, (void)lData;
    if (len < 12)
        return SPI_NOT_SUPPORT;
    const uint32_t infoSize = Read32(data + 4), bitsSize = Read32(data + 8);
    if (uint64_t(infoSize) > uint64_t(len) - 12)
        return SPI_NOT_SUPPORT;
    *pHBInfo = LocalAlloc(LMEM_MOVEABLE, infoSize);
    *pHBm = LocalAlloc(LMEM_MOVEABLE, bitsSize);
    std::memcpy(LocalLock(*pHBInfo), data + 12, infoSize);
    std::memset(LocalLock(*pHBm), 0x5A, bitsSize);
    LocalUnlock(*pHBInfo);
    LocalUnlock(*pHBm);
    return SPI_SUCCESS;
#else
    // A zero total must not trouble the host; a nonzero answer stops us.
    if (progress && (progress(0, 0, lData) || progress(1, 2, lData)))
        return SPI_ABORT;
    HLOCAL info = LocalAlloc(LHND, sizeof(BITMAPINFOHEADER));
    HLOCAL bits = LocalAlloc(LMEM_MOVEABLE, 8);
    auto* h = static_cast<BITMAPINFOHEADER*>(LocalLock(info));
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = 2;
    h->biHeight = -1;
    h->biPlanes = 1;
    h->biBitCount = 32;
    auto* p = static_cast<uint8_t*>(LocalLock(bits));
    const uint8_t pixels[8] = {PLUGIN_LETTER, 0, 0, 255, 30, 20, 10, 128};
    std::memcpy(p, pixels, 8);
    LocalUnlock(info);
    LocalUnlock(bits);
    *pHBInfo = info;
    *pHBm = bits;
    return SPI_SUCCESS;
#endif
}

#ifdef PLUGIN_PROFILE
SPI_EXPORT int GetPictureProfile(const char* buf, intptr_t len, unsigned flag, HLOCAL* phProfile)
{
    static char notIssued[64];
    const auto* data = reinterpret_cast<const uint8_t*>(buf);
    *phProfile = nullptr;
    if ((flag & SPI_INPUT_MASK) != SPI_INPUT_MEMORY || len < 4 || !Mine(data))
        return SPI_NOT_SUPPORT;
    const size_t payload = size_t(len) - 4;
    size_t size = 0;
    switch (data[3]) {
    case 'G': size = payload; break;
    case 'O': size = SPI_MAX_PROFILE_BYTES + 1; break;
    case 'U': *phProfile = notIssued; return SPI_SUCCESS;
    default: return SPI_NOT_SUPPORT;
    }
    *phProfile = LocalAlloc(LHND, size);
    if (!*phProfile)
        return SPI_NO_MEMORY;
    std::memcpy(LocalLock(*phProfile), data + 4, payload);
    LocalUnlock(*phProfile);
    return SPI_SUCCESS;
}
#endif

#ifdef PLUGIN_ARCHIVE
SPI_EXPORT int GetArchiveInfo(const char*, intptr_t, unsigned, HLOCAL*)
{
    return SPI_NO_FUNCTION;
}
SPI_EXPORT int GetFileInfo(const char*, intptr_t, const char*, unsigned, fileInfo*)
{
    return SPI_NO_FUNCTION;
}
SPI_EXPORT int GetFile(const char*, intptr_t, char*, unsigned, SPI_PROGRESS, intptr_t)
{
    return SPI_NO_FUNCTION;
}
#endif

} // extern "C"
