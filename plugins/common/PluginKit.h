#pragma once

// What our image-input plug-ins share: the info texts, reading the input
// (file or memory), the output blocks with the size checks, progress, and a
// barrier that keeps C++ exceptions inside the plug-in. A plug-in supplies a
// format with three functions and gets the exported functions from
// SPI_IMAGE_PLUGIN.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ProfileKit.h"
#include "SusiePlugin.h"

namespace PluginKit {

// The viewer's limit; fuzz builds lower it so that a tiny header promising a
// huge picture does not exhaust the fuzzer's memory.
#ifdef SPI_FUZZ_MAX_PICTURE_BYTES
constexpr int64_t MaxPictureBytes = SPI_FUZZ_MAX_PICTURE_BYTES;
#else
constexpr int64_t MaxPictureBytes = SPI_MAX_PICTURE_BYTES;
#endif

// Copies text number infono of texts (API version, name, then filter and
// type name pairs) into buf: at most buflen - 1 bytes and a NUL. Number 1,
// the name, is followed by the codec library in brackets. The length
// written, 0 when the number does not exist or the buffer is unusable.
int InfoText(const char* const* texts, int count, const std::string& codec, int infono, char* buf, int buflen);

// What the version box says: the plug-in's name and version, then the codec
// library that it decodes with and that library's version as loaded.
std::string AboutText(const char* name, const std::string& codec);

// ConfigurationDlg: function 0 shows the version box through the viewer's
// MessageBox; there are no settings (function 1) to show.
int ShowAbout(void* parent, int function, const char* name, const std::string& codec);

// "1.2.3"
std::string Dotted(uint32_t major, uint32_t minor, uint32_t patch);

// The input as bytes: memory as given, or the file read from the offset.
struct TInput {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    std::vector<uint8_t> Storage;
};
// SPI_SUCCESS or the failure code.
int ReadInput(const char* buf, intptr_t len, unsigned flag, TInput& input);

// The picture's size as a format reports it; Fits checks it against the
// viewer's limit before anything is allocated.
bool Fits(int64_t width, int64_t height);

// The output: a 40-byte info header (32-bit, top-down) and the pixel rows,
// B, G, R, alpha. Freed unless Release hands them over.
class TOutput {
public:
    TOutput(SPI_PROGRESS progress, intptr_t userValue) : Progress(progress), UserValue(userValue) {}
    ~TOutput();
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    // Allocates the blocks; SPI_SUCCESS, SPI_OUT_OF_ORDER beyond the limit,
    // SPI_NO_MEMORY.
    int Begin(int64_t width, int64_t height);
    uint8_t* Row(int64_t y) { return Pixels + y * Stride(); }
    int64_t Stride() const { return Width * 4; }
    int64_t Width = 0, Height = 0;

    // Reports done of total; true when the viewer asks to stop.
    bool Stopped(int64_t done, int64_t total);

    void Release(HLOCAL* info, HLOCAL* bits);

private:
    SPI_PROGRESS Progress;
    intptr_t UserValue;
    HLOCAL Info = nullptr;
    HLOCAL Bits = nullptr;
    uint8_t* Pixels = nullptr;
};

// Runs f, turning an escaping exception into a result code.
template <class F>
int Guarded(F&& f) noexcept
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return SPI_NO_MEMORY;
    } catch (...) {
        return SPI_OTHER_ERROR;
    }
}

} // namespace PluginKit

// A format supplies:
//   bool Sniff(const uint8_t* header, size_t size)        // size = SPI_HEADER_SIZE
//   int  Size(const uint8_t* data, size_t size, int64_t& w, int64_t& h, int& depth)
//   int  Decode(const uint8_t* data, size_t size, PluginKit::TOutput& out)
//   std::string Codec()                                   // "libpng 1.6.39", as loaded
//   ProfileKit::TIcc Profile(const uint8_t* data, size_t size)
//       // the ICC profile of the colours Decode delivers, from the headers
//       // only; empty for sRGB and for anything unreadable
// all returning SPI codes where they return int, and never throwing past
// Guarded. Decode calls out.Begin once it knows the size.
#define SPI_IMAGE_PLUGIN(Format, texts)                                                           \
    extern "C" SPI_EXPORT int GetPluginInfo(int infono, char* buf, int buflen)                    \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            return PluginKit::InfoText(texts, int(sizeof(texts) / sizeof(texts[0])), Format::Codec(), \
                                       infono, buf, buflen);                                       \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int ConfigurationDlg(void* parent, int fnc)                             \
    {                                                                                              \
        return PluginKit::Guarded(                                                                 \
            [&] { return PluginKit::ShowAbout(parent, fnc, texts[1], Format::Codec()); });         \
    }                                                                                              \
    extern "C" SPI_EXPORT int IsSupported(const char*, const void* dw)                            \
    {                                                                                              \
        return dw && Format::Sniff(static_cast<const uint8_t*>(dw), SPI_HEADER_SIZE) ? 1 : 0;      \
    }                                                                                              \
    extern "C" SPI_EXPORT int GetPictureInfo(const char* buf, intptr_t len, unsigned flag,        \
                                             PictureInfo* info)                                    \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!info)                                                                             \
                return SPI_OTHER_ERROR;                                                            \
            PluginKit::TInput input;                                                               \
            if (const int r = PluginKit::ReadInput(buf, len, flag, input); r != SPI_SUCCESS)       \
                return r;                                                                          \
            int64_t w = 0, h = 0;                                                                  \
            int depth = 24;                                                                        \
            if (const int r = Format::Size(input.Data, input.Size, w, h, depth); r != SPI_SUCCESS) \
                return r;                                                                          \
            if (!PluginKit::Fits(w, h))                                                            \
                return SPI_OUT_OF_ORDER;                                                           \
            *info = PictureInfo{};                                                                 \
            info->width = int32_t(w);                                                              \
            info->height = int32_t(h);                                                             \
            info->colorDepth = int16_t(depth);                                                     \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int GetPicture(const char* buf, intptr_t len, unsigned flag,            \
                                         HLOCAL* pHBInfo, HLOCAL* pHBm, SPI_PROGRESS progress,     \
                                         intptr_t lData)                                           \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!pHBInfo || !pHBm)                                                                 \
                return SPI_OTHER_ERROR;                                                            \
            PluginKit::TInput input;                                                               \
            if (const int r = PluginKit::ReadInput(buf, len, flag, input); r != SPI_SUCCESS)       \
                return r;                                                                          \
            PluginKit::TOutput out(progress, lData);                                               \
            if (const int r = Format::Decode(input.Data, input.Size, out); r != SPI_SUCCESS)       \
                return r;                                                                          \
            if (out.Width == 0)                                                                    \
                return SPI_OTHER_ERROR;                                                            \
            out.Release(pHBInfo, pHBm);                                                            \
            return SPI_SUCCESS;                                                                    \
        });                                                                                        \
    }                                                                                              \
    extern "C" SPI_EXPORT int GetPictureProfile(const char* buf, intptr_t len, unsigned flag,     \
                                                HLOCAL* phProfile)                                 \
    {                                                                                              \
        return PluginKit::Guarded([&] {                                                            \
            if (!phProfile)                                                                        \
                return SPI_OTHER_ERROR;                                                            \
            *phProfile = nullptr;                                                                  \
            PluginKit::TInput input;                                                               \
            if (const int r = PluginKit::ReadInput(buf, len, flag, input); r != SPI_SUCCESS)       \
                return r;                                                                          \
            const ProfileKit::TIcc icc = Format::Profile(input.Data, input.Size);                  \
            return ProfileKit::HandOver(ProfileKit::ForRgbPixels(icc), phProfile);                 \
        });                                                                                        \
    }
