#include "decode/GifDecoder.h"

#include "decode/ColorTransform.h"

#include "decode/PictureLimits.h"
#include "decode/PictureOrientation.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <gif_lib.h>

namespace GifDecoder {

int DelayMs(int centiseconds)
{
    return centiseconds <= 1 ? 100 : centiseconds * 10;
}

namespace {

struct TMemoryInput {
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* input = static_cast<TMemoryInput*>(gif->UserData);
    if (length <= 0)
        return 0;
    const size_t n = std::min(size_t(length), input->Size - input->Pos);
    std::memcpy(buffer, input->Data + input->Pos, n);
    input->Pos += n;
    return int(n);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

// Draws frames on the canvas one after the other and applies each frame's
// disposal once it has been shown (GIF89a, section 23).
class TCompositor {
public:
    QImage Canvas;  // ARGB32_Premultiplied; parts no frame covered are transparent

    bool Allocate(int width, int height)
    {
        Canvas = PictureLimits::NewPicture(width, height, QImage::Format_ARGB32_Premultiplied);
        if (Canvas.isNull())
            return false;
        Canvas.fill(0);
        return true;
    }

    // Before the frame's pixels: remember what "restore to previous" returns to.
    void BeginFrame(int disposal)
    {
        if (disposal == DISPOSE_PREVIOUS)
            Previous = Canvas;  // shared; drawing the frame detaches the canvas
        else
            Previous = QImage();
    }

    // One decoded row of the frame, y in frame coordinates.
    void DrawRow(const GifPixelType* pixels, const GifImageDesc& desc, int y,
                 const uint32_t* palette, int transparent)
    {
        const int64_t cy = int64_t(desc.Top) + y;
        if (cy < 0 || cy >= Canvas.height())
            return;
        // Frames are clipped to the canvas.
        const int64_t left = desc.Left;
        const int64_t lastX = std::min<int64_t>(desc.Width, int64_t(Canvas.width()) - left);
        if (lastX <= 0)
            return;
        auto* row = reinterpret_cast<uint32_t*>(Canvas.scanLine(int(cy)));
        for (int64_t x = 0; x < lastX; ++x) {
            const GifPixelType index = pixels[x];
            if (int(index) != transparent)
                row[left + x] = palette[index];
        }
    }

    void EndFrame(int disposal, const GifImageDesc& desc)
    {
        if (disposal == DISPOSE_BACKGROUND) {
            // "Restore to background": browsers clear to transparent, and so do
            // we; the background colour index is ignored.
            const int64_t x0 = desc.Left, y0 = desc.Top;
            const int64_t x1 = std::min<int64_t>(x0 + desc.Width, Canvas.width());
            const int64_t y1 = std::min<int64_t>(y0 + desc.Height, Canvas.height());
            if (x0 >= x1)
                return;
            for (int64_t y = y0; y < y1; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(Canvas.scanLine(int(y)));
                std::fill(row + x0, row + x1, 0u);
            }
        } else if (disposal == DISPOSE_PREVIOUS && !Previous.isNull()) {
            Canvas = Previous;
        }
        Previous = QImage();
    }

private:
    QImage Previous;
};

// The frame's colour table as opaque premultiplied pixels. An index beyond the
// table (or a frame with no table at all) draws black, as giflib's own tools
// and most browsers do.
void BuildPalette(const ColorMapObject* map, uint32_t* palette)
{
    std::fill(palette, palette + 256, 0xFF000000u);
    if (!map || !map->Colors)
        return;
    const int count = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        palette[i] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
    }
}

// Reads and throws away the rest of the frame's LZW data.
bool SkipFrameData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

bool DecodeFrame(GifFileType* gif, TCompositor& compositor, const GraphicsControlBlock& gcb,
                 std::vector<GifPixelType>& line)
{
    const GifImageDesc desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0)
        return SkipFrameData(gif);

    uint32_t palette[256];
    BuildPalette(desc.ColorMap ? desc.ColorMap : gif->SColorMap, palette);
    line.resize(size_t(desc.Width));

    // Interlaced frames come in four passes: every 8th row from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static constexpr int Start[4] = {0, 4, 2, 1};
    static constexpr int Step[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? Start[pass] : 0;
        const int step = desc.Interlace ? Step[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                return false;
            compositor.DrawRow(line.data(), desc, y, palette, gcb.TransparentColor);
        }
    }
    return true;
}

GraphicsControlBlock NoControl()
{
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    return gcb;
}

// Reads an extension record; picks up the graphic control block for the
// next frame and the application loop count.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& gcb, int& loopCount)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    bool loopBlock = false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) {
        // A malformed block (length other than 4) is ignored.
        GraphicsControlBlock read = NoControl();
        if (DGifExtensionToGCB(block[0], block + 1, &read) == GIF_OK)
            gcb = read;
    } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
        loopBlock = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0
                    || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
    }
    for (;;) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
        if (!block)
            return true;
        // Sub-block 1 of the looping extension: 1, then the count (LSB first).
        if (loopBlock && block[0] >= 3 && block[1] == 1) {
            loopCount = block[2] | (block[3] << 8);
            loopBlock = false;
        }
    }
}

// The canvas of a file: its logical screen, or the first frame's extent when
// the screen is empty. Call after the first image descriptor was read.
std::pair<int64_t, int64_t> CanvasExtent(const GifFileType* gif)
{
    int64_t width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) {
        width = int64_t(gif->Image.Left) + gif->Image.Width;
        height = int64_t(gif->Image.Top) + gif->Image.Height;
    }
    return {width, height};
}

bool CanvasFits(int64_t width, int64_t height, const TGifLimits& limits)
{
    return width * height <= limits.MaxCanvasPixels && PictureLimits::Fits(width, height);
}

enum class TStep { Image, End, Damaged };

// Walks the records of one GIF held in memory, frame by frame: Next stops
// after each image descriptor, and the caller decodes or skips its pixels.
// Not to be moved once open: giflib keeps the input's address.
class TRecordWalker {
public:
    TRecordWalker() = default;
    TRecordWalker(const TRecordWalker&) = delete;
    TRecordWalker& operator=(const TRecordWalker&) = delete;

    bool Open(const uint8_t* data, size_t size)
    {
        Gif.reset();
        Gcb = NoControl();
        LoopCount = -1;
        if (!data || size == 0)
            return false;
        Input = TMemoryInput{data, size, 0};
        int error = 0;
        Gif.reset(DGifOpen(&Input, ReadMemory, &error));
        return Gif != nullptr;
    }

    // Reads up to and including the next image descriptor; the frame's
    // graphic control block is then in Gcb.
    TStep Next()
    {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(Gif.get(), &type) == GIF_ERROR)
                return TStep::Damaged;
            if (type == TERMINATE_RECORD_TYPE)
                return TStep::End;
            if (type == EXTENSION_RECORD_TYPE) {
                if (!ReadExtension(Gif.get(), Gcb, LoopCount))
                    return TStep::Damaged;
                continue;
            }
            if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(Gif.get()) == GIF_ERROR)
                return TStep::Damaged;
            return TStep::Image;
        }
    }

    GifFileType* File() const { return Gif.get(); }

    GraphicsControlBlock Gcb = NoControl();
    int LoopCount = -1;

private:
    TMemoryInput Input{nullptr, 0, 0};
    TGifFile Gif;
};

struct TWalk {
    TGifStatus Status = TGifStatus::Unreadable;
    int FramesSeen = 0;
    QImage Still;
};

// The first frame on its canvas, and whether a second one follows.
TWalk WalkStill(const uint8_t* data, size_t size, const TGifLimits& limits)
{
    TWalk walk;
    TRecordWalker walker;
    if (!walker.Open(data, size))
        return walk;
    TCompositor compositor;
    std::vector<GifPixelType> line;
    for (;;) {
        const TStep step = walker.Next();
        if (step != TStep::Image) {
            // A damaged record after the complete first frame ends the file there.
            walk.Status = step == TStep::End || walk.FramesSeen > 0 ? TGifStatus::Ok : TGifStatus::Unreadable;
            if (walk.Status == TGifStatus::Ok)
                walk.Still = compositor.Canvas;
            return walk;
        }
        if (walk.FramesSeen == 1) {
            walk.FramesSeen = 2;
            walk.Status = TGifStatus::Ok;
            return walk;  // animated: the picture is not needed
        }
        const auto [width, height] = CanvasExtent(walker.File());
        if (!CanvasFits(width, height, limits) || !compositor.Allocate(int(width), int(height))) {
            walk.Status = TGifStatus::TooLarge;
            return walk;
        }
        compositor.BeginFrame(walker.Gcb.DisposalMode);
        if (!DecodeFrame(walker.File(), compositor, walker.Gcb, line))
            return walk;
        walk.FramesSeen = 1;
        walker.Gcb = NoControl();
    }
}

// What a walk that skips every frame's pixels learns: the canvas, the
// delays of the complete frames and the loop count.
struct TScan {
    TGifStatus Status = TGifStatus::Unreadable;
    QSize Canvas;
    std::vector<int> Delays;
    int LoopCount = -1;
};

TScan Scan(const QByteArray& bytes, const TGifLimits& limits)
{
    TScan scan;
    TRecordWalker walker;
    if (!walker.Open(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())))
        return scan;
    while (walker.Next() == TStep::Image) {
        if (scan.Delays.empty()) {
            const auto [width, height] = CanvasExtent(walker.File());
            if (!CanvasFits(width, height, limits)) {
                scan.Status = TGifStatus::TooLarge;
                return scan;
            }
            scan.Canvas = QSize(int(width), int(height));
        }
        if (!SkipFrameData(walker.File()))
            break;
        scan.Delays.push_back(DelayMs(walker.Gcb.DelayTime));
        walker.Gcb = NoControl();
    }
    scan.LoopCount = walker.LoopCount;
    scan.Status = scan.Delays.empty() ? TGifStatus::Unreadable : TGifStatus::Ok;
    return scan;
}

} // namespace

TGifStill DecodeStill(const uint8_t* data, size_t size, const TGifLimits& limits)
{
    TWalk walk = WalkStill(data, size, limits);
    TGifStill still;
    still.Status = walk.Status;
    still.FrameCount = walk.FramesSeen;
    if (walk.Status != TGifStatus::Ok || walk.FramesSeen != 1)
        return still;

    QImage picture = std::move(walk.Still);
    bool opaque = true;
    for (int y = 0; y < picture.height() && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    // Opaque premultiplied pixels are already RGB32 pixels: no conversion pass.
    if (opaque)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    still.Picture = std::move(picture);
    return still;
}

// Composes the frames of one file in order, keeping the file's bytes.
class TFrameStream : public TFrameSource {
public:
    TFrameStream(QByteArray bytes, const TGifLimits& limits)
        : Bytes(std::move(bytes)), Limits(limits)
    {
    }

    // Back to before the first frame.
    void Restart()
    {
        Compositor = TCompositor();
        Index = -1;
        Ended = !Walker.Open(reinterpret_cast<const uint8_t*>(Bytes.constData()), size_t(Bytes.size()));
        Started = true;
    }

    // Composes the next frame on the canvas; false at the end of the file,
    // at damaged data and for a canvas over the limits.
    bool Compose()
    {
        if (Ended)
            return false;
        if (Index >= 0)
            Compositor.EndFrame(Disposal, Desc);
        Ended = true;
        if (Walker.Next() != TStep::Image)
            return false;
        GifFileType* gif = Walker.File();
        if (Compositor.Canvas.isNull()) {
            const auto [width, height] = CanvasExtent(gif);
            if (!CanvasFits(width, height, Limits) || !Compositor.Allocate(int(width), int(height)))
                return false;
        }
        Disposal = Walker.Gcb.DisposalMode;
        Compositor.BeginFrame(Disposal);
        if (!DecodeFrame(gif, Compositor, Walker.Gcb, Line))
            return false;
        Desc = gif->Image;
        FrameDelay = DelayMs(Walker.Gcb.DelayTime);
        Walker.Gcb = NoControl();
        ++Index;
        Ended = false;
        return true;
    }

    const QImage& Canvas() const { return Compositor.Canvas; }
    int Delay() const { return FrameDelay; }

    QImage Frame(int i) override
    {
        if (!Started || i < Index)
            Restart();
        while (Index < i && Compose())
            Last = Compositor.Canvas;  // shared: the next frame's drawing copies the canvas
        return Last;
    }

private:
    QByteArray Bytes;
    TGifLimits Limits;
    TRecordWalker Walker;
    TCompositor Compositor;
    std::vector<GifPixelType> Line;
    QImage Last;  // the last complete frame, as handed out
    GifImageDesc Desc{};
    int Disposal = DISPOSAL_UNSPECIFIED;
    int FrameDelay = 0;
    int Index = -1;  // of the frame on the canvas
    bool Ended = true;
    bool Started = false;
};

std::unique_ptr<TGifAnimation> DecodeAnimation(const QByteArray& bytes, const TGifLimits& limits)
{
    const TScan scan = Scan(bytes, limits);
    if (scan.Status != TGifStatus::Ok)
        return nullptr;
    auto animation = std::make_unique<TGifAnimation>();
    animation->CanvasSize = scan.Canvas;
    animation->LoopCount = scan.LoopCount;
    auto stream = std::make_unique<TFrameStream>(bytes, limits);
    const int64_t canvasBytes = int64_t(scan.Canvas.width()) * scan.Canvas.height() * 4;
    const int64_t frameCount = int64_t(scan.Delays.size());

    if (frameCount * canvasBytes > limits.FrameBudgetBytes && StreamCanvases * canvasBytes <= limits.FrameBudgetBytes) {
        animation->Delays = scan.Delays;
        animation->Stream = std::move(stream);
        // A file whose first frame cannot be drawn is no animation.
        return animation->Frame(0).isNull() ? nullptr : std::move(animation);
    }
    // Held: every frame within the budget, else the first one alone.
    const int64_t held = frameCount * canvasBytes <= limits.FrameBudgetBytes ? frameCount : 1;
    stream->Restart();
    while (int64_t(animation->Frames.size()) < held && stream->Compose()) {
        animation->Frames.push_back(stream->Canvas());
        animation->Delays.push_back(stream->Delay());
    }
    return animation->Frames.empty() ? nullptr : std::move(animation);
}

std::unique_ptr<TGifAnimation> DecodeAnimation(const uint8_t* data, size_t size, const TGifLimits& limits)
{
    if (!data)
        return nullptr;
    return DecodeAnimation(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), limits);
}

} // namespace GifDecoder

TGifAnimation::TGifAnimation() = default;
TGifAnimation::~TGifAnimation() = default;

int64_t TGifAnimation::HeldBytes() const
{
    const int64_t canvas = int64_t(CanvasSize.width()) * CanvasSize.height() * 4;
    return canvas * (Streamed() ? GifDecoder::StreamCanvases : int64_t(Frames.size()));
}

QImage TGifAnimation::Frame(int i) const
{
    if (!Stream)
        return Frames[size_t(i)];
    QImage frame = Stream->Frame(i);
    if (StreamColors)
        StreamColors->Apply(frame);  // a copy: the stream composes on from its own
    return StreamOrientation > 1 ? PictureOrientation::Apply(frame, StreamOrientation) : frame;
}
