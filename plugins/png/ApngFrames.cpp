#include "ApngFrames.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ApngLayout.h"
#include "PngRead.h"

namespace Apng {
namespace {

void PutBigEndian32(std::vector<uint8_t>& to, uint32_t v)
{
    const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    to.insert(to.end(), bytes, bytes + 4);
}

void PutChunk(std::vector<uint8_t>& to, const char* type, const uint8_t* body, size_t length)
{
    PutBigEndian32(to, uint32_t(length));
    const size_t start = to.size();
    to.insert(to.end(), type, type + 4);
    to.insert(to.end(), body, body + length);
    PutBigEndian32(to, Crc(to.data() + start, length + 4));
}

// Straight-alpha "over": the frame's pixel on what the canvas holds.
void Over(const uint8_t* from, uint8_t* to)
{
    const uint32_t sa = from[3];
    if (sa == 255 || to[3] == 0) {
        std::memcpy(to, from, 4);
        return;
    }
    if (sa == 0)
        return;
    const uint32_t below = uint32_t(to[3]) * (255 - sa);  // the canvas's share, × 255
    const uint32_t total = sa * 255 + below;
    for (int c = 0; c < 3; ++c)
        to[c] = uint8_t((from[c] * sa * 255 + to[c] * below + total / 2) / total);
    to[3] = uint8_t((total + 127) / 255);
}

class TApngSource : public PluginKit::TFrameSource {
public:
    TApngSource(const uint8_t* data, TLayout layout) : Data(data), Layout(std::move(layout)) {}

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t& delayMs) override
    {
        // From the frame shown, when it lies on the way; else from the last
        // frame that paints the whole canvas, which needs nothing before it.
        const int32_t start = Start(index);
        if (Shown < start || Shown > index)
            Restart();
        for (int32_t k = std::max(Shown + 1, start); k <= index; ++k) {
            if (const int r = Step(k, out); r != SPI_SUCCESS) {
                Shown = -1;  // the canvas is half made: the next call starts over
                return r;
            }
        }
        if (const int r = out.Begin(Layout.Width, Layout.Height); r != SPI_SUCCESS)
            return r;
        std::memcpy(out.Row(0), Canvas.data(), Canvas.size());
        delayMs = Layout.Frames[size_t(index)].DelayMs;
        return SPI_SUCCESS;
    }

private:
    size_t Stride() const { return size_t(Layout.Width) * 4; }
    uint8_t* At(uint32_t x, uint32_t y) { return Canvas.data() + y * Stride() + size_t(x) * 4; }

    // The last frame up to index that replaces the whole canvas and leaves
    // nothing of what came before for later frames.
    int32_t Start(int32_t index) const
    {
        for (int32_t k = index; k > 0; --k) {
            const TFrame& f = Layout.Frames[size_t(k)];
            if (f.Width == Layout.Width && f.Height == Layout.Height && f.Blend == TBlend::Source
                && f.Dispose != TDispose::Previous)
                return k;
        }
        return 0;
    }

    void Restart()
    {
        Canvas.assign(Stride() * Layout.Height, 0);  // transparent black
        Shown = -1;
    }

    // The PNG stream of one frame alone.
    std::vector<uint8_t> Stream(const TFrame& frame) const
    {
        std::vector<uint8_t> png(PngRead::Signature, PngRead::Signature + 8);
        uint8_t header[13];
        std::memcpy(header, Layout.Header, 13);
        const uint8_t size[8] = {uint8_t(frame.Width >> 24), uint8_t(frame.Width >> 16), uint8_t(frame.Width >> 8),
                                 uint8_t(frame.Width), uint8_t(frame.Height >> 24), uint8_t(frame.Height >> 16),
                                 uint8_t(frame.Height >> 8), uint8_t(frame.Height)};
        std::memcpy(header, size, 8);
        PutChunk(png, "IHDR", header, 13);
        for (const TSpan& chunk : Layout.Palette)
            png.insert(png.end(), Data + chunk.Offset, Data + chunk.Offset + chunk.Size);
        for (const TSpan& part : frame.Data)
            PutChunk(png, "IDAT", Data + part.Offset, part.Size);
        PutChunk(png, "IEND", nullptr, 0);
        return png;
    }

    // Region of a frame: copies it out of or back into the canvas.
    void Save(const TFrame& f)
    {
        Saved.resize(size_t(f.Width) * 4 * f.Height);
        for (uint32_t y = 0; y < f.Height; ++y)
            std::memcpy(Saved.data() + size_t(y) * f.Width * 4, At(f.X, f.Y + y), size_t(f.Width) * 4);
    }

    void Dispose(const TFrame& f)
    {
        for (uint32_t y = 0; y < f.Height; ++y) {
            uint8_t* row = At(f.X, f.Y + y);
            if (f.Dispose == TDispose::Background)
                std::memset(row, 0, size_t(f.Width) * 4);
            else if (f.Dispose == TDispose::Previous)
                std::memcpy(row, Saved.data() + size_t(y) * f.Width * 4, size_t(f.Width) * 4);
        }
    }

    // Composes frame k onto the canvas that shows frame k - 1 (or, for a
    // starting frame, onto whatever it shows).
    int Step(int32_t k, PluginKit::TOutput& progress)
    {
        const TFrame& frame = Layout.Frames[size_t(k)];
        if (k > 0 && Shown == k - 1)
            Dispose(Layout.Frames[size_t(k) - 1]);
        const std::vector<uint8_t> png = Stream(frame);
        PluginKit::TOutput pixels(nullptr, 0);
        if (const int r = PngRead::Decode(png.data(), png.size(), pixels, &progress); r != SPI_SUCCESS)
            return r;
        if (pixels.Width != frame.Width || pixels.Height != frame.Height)
            return SPI_FILE_READ_ERROR;
        if (frame.Dispose == TDispose::Previous)
            Save(frame);
        for (uint32_t y = 0; y < frame.Height; ++y) {
            const uint8_t* from = pixels.Row(y);
            uint8_t* to = At(frame.X, frame.Y + y);
            if (frame.Blend == TBlend::Source) {
                std::memcpy(to, from, size_t(frame.Width) * 4);
                continue;
            }
            for (uint32_t x = 0; x < frame.Width; ++x)
                Over(from + 4 * x, to + 4 * x);
        }
        Shown = k;
        return SPI_SUCCESS;
    }

    const uint8_t* Data;
    TLayout Layout;
    std::vector<uint8_t> Canvas;  // B, G, R, straight alpha, as frame Shown leaves it
    std::vector<uint8_t> Saved;   // what frame Shown covers, when it disposes to the previous canvas
    int32_t Shown = -1;
};

} // namespace

int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
               std::unique_ptr<PluginKit::TFrameSource>& source)
{
    TLayout layout;
    if (!ReadLayout(data, size, SPI_MAX_FRAMES, layout) || layout.Frames.size() < 2)
        return SPI_NOT_SUPPORT;
    if (!PluginKit::Fits(layout.Width, layout.Height))
        return SPI_OUT_OF_ORDER;
    info = SPI_FrameSetInfo{};
    info.kind = SPI_FRAMES_ANIMATION;
    info.count = int32_t(layout.Frames.size());
    info.width = int32_t(layout.Width);
    info.height = int32_t(layout.Height);
    info.playCount = int32_t(std::min<uint32_t>(layout.Plays, std::numeric_limits<int32_t>::max()));
    source = std::make_unique<TApngSource>(data, std::move(layout));
    return SPI_SUCCESS;
}

} // namespace Apng
