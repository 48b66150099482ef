#pragma once

// Animations and pages for our plug-ins: a format that reads several frames
// or pages supplies a frame source and gets OpenFrames, GetFrame and
// CloseFrames from SPI_FRAMES_PLUGIN. The handle owns the input (a file read
// in, or the viewer's memory, which stays valid until CloseFrames) and the
// source, which keeps its decoder state between frames.

#include <memory>

#include "PluginKit.h"

namespace PluginKit {

class TFrameSource {
public:
    virtual ~TFrameSource() = default;
    // Delivers frame or page index (0 <= index < count) into out, calling
    // out.Begin with its size (an animation's canvas; a page's own size) and
    // setting delayMs for an animation frame. SPI codes; never throws past
    // Guarded.
    virtual int Frame(int32_t index, TOutput& out, int32_t& delayMs) = 0;
};

struct TFrameHandle {
    TInput Input;
    SPI_FrameSetInfo Info{};
    std::unique_ptr<TFrameSource> Source;
};

// Checks what a format's open reported: 2 to SPI_MAX_FRAMES frames, a kind,
// a canvas within the viewer's limit, a play count of 0 or more.
bool SoundFrameSet(const SPI_FrameSetInfo& info);

} // namespace PluginKit

// A format with frames supplies, besides what SPI_IMAGE_PLUGIN asks:
//   int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
//                  std::unique_ptr<PluginKit::TFrameSource>& source)
//       // headers only; SPI_NOT_SUPPORT for data of one frame or page. The
//       // data stays valid as long as the source lives.
#define SPI_FRAMES_PLUGIN(Format)                                                                 \
    extern "C" SPI_EXPORT int OpenFrames(const char* buf, intptr_t len, unsigned flag,            \
                                         void** phFrames, SPI_FrameSetInfo* lpInfo)                \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!phFrames || !lpInfo)                                                              \
                return SPI_OTHER_ERROR;                                                            \
            *phFrames = nullptr;                                                                   \
            auto handle = std::make_unique<PluginKit::TFrameHandle>();                             \
            if (const int r = PluginKit::ReadInput(buf, len, flag, handle->Input); r != SPI_SUCCESS) \
                return r;                                                                          \
            const int r = Format::OpenFrames(handle->Input.Data, handle->Input.Size, handle->Info, \
                                             handle->Source);                                      \
            if (r != SPI_SUCCESS)                                                                  \
                return r;                                                                          \
            if (!handle->Source || !PluginKit::SoundFrameSet(handle->Info))                        \
                return SPI_NOT_SUPPORT;                                                            \
            *lpInfo = handle->Info;                                                                \
            *phFrames = handle.release();                                                          \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int GetFrame(void* hFrames, int32_t index, HLOCAL* pHBInfo, HLOCAL* pHBm, \
                                       int32_t* lpDelayMs, SPI_PROGRESS progress, intptr_t lData)  \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            auto* handle = static_cast<PluginKit::TFrameHandle*>(hFrames);                         \
            if (!handle || !pHBInfo || !pHBm || index < 0 || index >= handle->Info.count)          \
                return SPI_OTHER_ERROR;                                                            \
            int32_t delay = 0;                                                                     \
            PluginKit::TOutput out(progress, lData);                                               \
            if (const int r = handle->Source->Frame(index, out, delay); r != SPI_SUCCESS)          \
                return r;                                                                          \
            if (out.Width == 0)                                                                    \
                return SPI_OTHER_ERROR;                                                            \
            if (lpDelayMs)                                                                         \
                *lpDelayMs = handle->Info.kind == SPI_FRAMES_ANIMATION ? delay : 0;                \
            out.Release(pHBInfo, pHBm);                                                            \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int CloseFrames(void* hFrames)                                          \
    {                                                                                              \
        delete static_cast<PluginKit::TFrameHandle*>(hFrames);                                     \
        return SPI_SUCCESS;                                                                        \
    }
