// The shared body of the plug-in fuzz targets: the plug-in's source is built
// into the target, and its exported functions run on the input as the host
// calls them, the output going through the conversion, and the profile
// export on the same input.
#include <cstddef>
#include <cstdint>

#include <algorithm>

#include "decode/LocalMemory.h"
#include "decode/PictureLimits.h"
#include "decode/SPIBmp.h"

extern "C" int IsSupported(const char*, const void*);
extern "C" int GetPictureInfo(const char*, intptr_t, unsigned, PictureInfo*);
extern "C" int GetPicture(const char*, intptr_t, unsigned, HLOCAL*, HLOCAL*, SPI_PROGRESS, intptr_t);
extern "C" int GetPictureProfile(const char*, intptr_t, unsigned, HLOCAL*);
// Only the plug-ins that read animations or pages define these.
extern "C" int OpenFrames(const char*, intptr_t, unsigned, void**, SPI_FrameSetInfo*) __attribute__((weak));
extern "C" int GetFrame(void*, int32_t, HLOCAL*, HLOCAL*, int32_t*, SPI_PROGRESS, intptr_t) __attribute__((weak));
extern "C" int CloseFrames(void*) __attribute__((weak));
// Only the plug-ins that name an orientation define this.
extern "C" int GetPictureOrientation(const char*, intptr_t, unsigned, int32_t*, int32_t*) __attribute__((weak));
// Only the plug-ins that give quick previews define this.
extern "C" int GetPicturePreview(const char*, intptr_t, unsigned, int32_t, HLOCAL*, HLOCAL*, int32_t*, int32_t*)
    __attribute__((weak));

namespace {

// The first frames, the last and a step back, as the player and the page
// commands ask for them; every delivered frame must convert.
void DriveFrames(const char* buf, size_t size)
{
    if (!OpenFrames || !GetFrame || !CloseFrames)
        return;
    void* frames = nullptr;
    SPI_FrameSetInfo info{};
    if (OpenFrames(buf, intptr_t(size), SPI_INPUT_MEMORY, &frames, &info) != SPI_SUCCESS) {
        if (frames)
            __builtin_trap();
        return;
    }
    if (info.count < 2 || info.count > SPI_MAX_FRAMES)
        __builtin_trap();
    const int32_t order[] = {0, 1, 2, info.count - 1, 1};
    for (const int32_t index : order) {
        if (index >= info.count)
            continue;
        HLOCAL hInfo = nullptr, hBits = nullptr;
        int32_t delay = -1;
        if (GetFrame(frames, index, &hInfo, &hBits, &delay, nullptr, 0) != SPI_SUCCESS)
            continue;
        // As for the still picture: only the viewer's own limits may refuse
        // a frame (a canvas of 16 x 131084 is sound but beyond the side limit).
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LocalLock(hInfo));
        const bool fits = PictureLimits::Fits(header->biWidth, -int64_t(header->biHeight), 4);
        LocalUnlock(hInfo);
        if ((SpiOutputToImage(hInfo, hBits, 0).isNull() && fits) || delay < 0)
            __builtin_trap();
        LocalFree(hInfo);
        LocalFree(hBits);
    }
    CloseFrames(frames);
}

// The preview at a few sizes, as the window and the thumbnails ask for it:
// on success a picture that converts, no bigger than the full size it
// reports; otherwise nothing handed out.
void DrivePreview(const char* buf, size_t size)
{
    if (!GetPicturePreview)
        return;
    for (const int32_t minLongSide : {0, 96, 480}) {
        HLOCAL hInfo = nullptr, hBits = nullptr;
        int32_t w = 0, h = 0;
        if (GetPicturePreview(buf, intptr_t(size), SPI_INPUT_MEMORY, minLongSide, &hInfo, &hBits, &w, &h)
            != SPI_SUCCESS) {
            if (hInfo || hBits)
                __builtin_trap();
            continue;
        }
        const QImage preview = SpiOutputToImage(hInfo, hBits, 0);
        if (preview.isNull() || preview.width() > w || preview.height() > h
            || std::max(preview.width(), preview.height()) < minLongSide)
            __builtin_trap();
        LocalFree(hInfo);
        LocalFree(hBits);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t header[SPI_HEADER_SIZE] = {};
    for (size_t i = 0; i < size && i < sizeof header; ++i)
        header[i] = data[i];
    IsSupported("", header);
    const char* buf = reinterpret_cast<const char*>(data);
    PictureInfo info{};
    if (GetPictureInfo(buf, intptr_t(size), SPI_INPUT_MEMORY, &info) == SPI_SUCCESS)
        LocalFree(info.hInfo);
    HLOCAL hInfo = nullptr, hBits = nullptr;
    if (GetPicture(buf, intptr_t(size), SPI_INPUT_MEMORY, &hInfo, &hBits, nullptr, 0) == SPI_SUCCESS) {
        const QImage picture = SpiOutputToImage(hInfo, hBits, 0);
        // Our plug-ins' output is always sound: only the viewer's own
        // picture limit may refuse it.
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LocalLock(hInfo));
        if (picture.isNull() && PictureLimits::Fits(header->biWidth, -int64_t(header->biHeight), 4))
            __builtin_trap();
        LocalUnlock(hInfo);
        LocalFree(hInfo);
        LocalFree(hBits);
    }
    // The profile: a block within the bound on success, nothing otherwise.
    HLOCAL hProfile = nullptr;
    if (GetPictureProfile(buf, intptr_t(size), SPI_INPUT_MEMORY, &hProfile) == SPI_SUCCESS) {
        const size_t length = LocalSize(hProfile);
        if (length == 0 || length > SPI_MAX_PROFILE_BYTES)
            __builtin_trap();
        LocalFree(hProfile);
    } else if (hProfile) {
        __builtin_trap();
    }
    // The orientation: 1-8 on success, nothing else.
    int32_t orientation = 0, applied = 0;
    if (GetPictureOrientation
        && GetPictureOrientation(buf, intptr_t(size), SPI_INPUT_MEMORY, &orientation, &applied) == SPI_SUCCESS
        && (orientation < 1 || orientation > 8))
        __builtin_trap();
    DriveFrames(buf, size);
    DrivePreview(buf, size);
    if (LocalMemoryBlockCount() != 0)
        __builtin_trap();  // nothing is left behind, success or not
    return 0;
}
