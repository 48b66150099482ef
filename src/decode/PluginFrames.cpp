#include "decode/PluginFrames.h"

#include "decode/DecodeLog.h"
#include "decode/PictureLimits.h"
#include "decode/SPIBmp.h"
#include "decode/SPIs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

// One open frame set of a plug-in, closed with this object. The bytes stay
// here, unchanged, for as long as the plug-in may read them.
class TPluginFrameSource : public TFrameSource {
public:
    TPluginFrameSource(TInSPI& spi, QByteArray bytes, uint32_t backColor)
        : Spi(spi), Bytes(std::move(bytes)), BackColor(backColor)
    {
    }
    ~TPluginFrameSource() override
    {
        if (Handle)
            Spi.CloseFrames(Handle);
    }

    bool Open(SPI_FrameSetInfo& info)
    {
        info = SPI_FrameSetInfo{};
        void* handle = nullptr;
        const int result = Spi.OpenFrames(Bytes.constData(), intptr_t(Bytes.size()), SPI_INPUT_MEMORY,
                                          &handle, &info);
        if (result != SPI_SUCCESS || !handle)
            return false;
        Handle = handle;
        Canvas = QSize(info.width, info.height);
        Pages = info.kind == SPI_FRAMES_PAGES;
        if (info.count > 0 && info.count <= SPI_MAX_FRAMES)
            Delays.assign(size_t(info.count), -1);
        return true;
    }

    // Frame i as the plug-in delivers it; null when it fails or is not
    // canvas-sized.
    QImage Fetch(int i, int* delayMs)
    {
        HLOCAL info = nullptr, bits = nullptr;
        int32_t delay = 0;
        if (Spi.GetFrame(Handle, i, &info, &bits, &delay) != SPI_SUCCESS)
            return QImage();  // a plug-in that failed frees nothing of ours
        QImage frame = TakeSpiOutput(info, bits, BackColor);
        LocalFree(info);
        LocalFree(bits);
        if (!Pages && frame.size() != Canvas)
            return QImage();  // an animation's frames are the canvas
        delay = std::max(0, int(delay));
        if (i >= 0 && size_t(i) < Delays.size())
            Delays[size_t(i)] = int(delay);
        if (delayMs)
            *delayMs = int(delay);
        return frame;
    }

    // Played on the main thread: while the loader's decode holds the
    // plug-in, the frame shown stays a tick longer instead of the window
    // waiting for that decode.
    void Keep(int i, const QImage& frame)
    {
        Last = frame;
        LastIndex = i;
    }

    QImage Frame(int i) override
    {
        std::unique_lock lock(Spi.CallLock(), std::try_to_lock);
        if (!lock.owns_lock())
            return Last;
        if (i != LastIndex) {
            if (QImage frame = Fetch(i, nullptr); !frame.isNull()) {
                Last = std::move(frame);
                LastIndex = i;
            }
        }
        return Last;
    }

    int Delay(int i) const override { return i >= 0 && size_t(i) < Delays.size() ? Delays[size_t(i)] : -1; }

private:
    TInSPI& Spi;
    QByteArray Bytes;
    uint32_t BackColor;
    void* Handle = nullptr;
    QSize Canvas;
    bool Pages = false;  // each page in its own size
    QImage Last;
    int LastIndex = -1;
    std::vector<int> Delays;  // each frame's, as it was made; -1 before
};

std::unique_ptr<TGifAnimation> MakeAnimation(std::unique_ptr<TPluginFrameSource> source,
                                             const SPI_FrameSetInfo& info, bool held)
{
    auto animation = std::make_unique<TGifAnimation>();
    animation->CanvasSize = QSize(info.width, info.height);
    animation->LoopCount = PluginFrames::LoopCountOfPlays(info.playCount);
    if (!held) {
        // Only the first frame is made now, so that there is always one to
        // show; every other frame, and its delay, when it is played (until
        // then it counts the first one's delay). A frame that cannot be
        // made shows the one before it.
        int delay = 0;
        QImage first = source->Fetch(0, &delay);
        if (first.isNull())
            return nullptr;
        source->Keep(0, first);
        animation->Delays.assign(size_t(info.count), delay);
        animation->Stream = std::move(source);
        return animation;
    }
    // Held: every frame is made now. Frames after one that fails end the
    // animation.
    for (int i = 0; i < info.count; ++i) {
        int delay = 0;
        QImage frame = source->Fetch(i, &delay);
        if (frame.isNull())
            break;
        animation->Delays.push_back(delay);
        animation->Frames.push_back(std::move(frame));
    }
    if (animation->FrameCount() < 2)
        return nullptr;
    return animation;
}

} // namespace

namespace PluginFrames {

int LoopCountOfPlays(int playCount)
{
    if (playCount <= 0)
        return 0;  // for ever
    return playCount == 1 ? -1 : playCount - 1;
}

TFramesLater OpenAnimationLater(TInSPI& spi, QByteArray bytes, uint32_t backColor, int64_t budgetBytes,
                                int* pageCount)
{
    if (pageCount)
        *pageCount = 0;
    if (!spi.HasFrames() || bytes.isEmpty())
        return nullptr;
    auto source = std::make_unique<TPluginFrameSource>(spi, std::move(bytes), backColor);
    SPI_FrameSetInfo info{};
    if (!source->Open(info))
        return nullptr;
    if (pageCount && info.kind == SPI_FRAMES_PAGES && info.count >= 2 && info.count <= SPI_MAX_FRAMES)
        *pageCount = info.count;
    if (info.kind != SPI_FRAMES_ANIMATION || info.count < 2 || info.count > SPI_MAX_FRAMES
        || info.width <= 0 || info.height <= 0 || !PictureLimits::Fits(info.width, info.height))
        return nullptr;
    const int64_t canvasBytes = int64_t(info.width) * info.height * 4;
    const bool held = int64_t(info.count) * canvasBytes <= budgetBytes;
    if (!held && GifDecoder::StreamCanvases * canvasBytes > budgetBytes) {
        qCDebug(lcDecode) << "an animation's frames do not fit even streamed: its first frame shows";
        return nullptr;
    }
    // A function object is copied: the open set goes to the first call.
    auto open = std::make_shared<std::unique_ptr<TPluginFrameSource>>(std::move(source));
    return [open, info, held]() -> std::unique_ptr<TGifAnimation> {
        std::unique_ptr<TPluginFrameSource> source = std::move(*open);
        return source ? MakeAnimation(std::move(source), info, held) : nullptr;
    };
}

TPage DecodePage(const QByteArray& bytes, const TSPIs* plugins, int index, uint32_t backColor)
{
    TPage page;
    if (!plugins || bytes.isEmpty())
        return page;
    std::array<char, SPI_HEADER_SIZE> header{};
    std::memcpy(header.data(), bytes.constData(), std::min<size_t>(size_t(bytes.size()), header.size()));
    for (TInSPI* spi : plugins->GetSPIs(QString())) {
        if (!spi->HasFrames() || !spi->IsSupported("", header.data()))
            continue;
        TPluginFrameSource source(*spi, bytes, backColor);
        SPI_FrameSetInfo info{};
        if (!source.Open(info))
            continue;
        if (info.kind != SPI_FRAMES_PAGES || info.count < 2 || info.count > SPI_MAX_FRAMES)
            return page;  // the reader of these bytes sees no pages in them
        page.Count = info.count;
        if (index >= 0 && index < info.count)
            page.Picture = source.Fetch(index, nullptr);
        // The plug-in delivers every page in the first page's colours.
        if (!page.Picture.isNull())
            page.Profile = TSPIBitmap::PictureProfile(*spi, bytes.constData(), intptr_t(bytes.size()));
        return page;
    }
    return page;
}

std::unique_ptr<TGifAnimation> OpenAnimation(TInSPI& spi, QByteArray bytes, uint32_t backColor,
                                             int64_t budgetBytes)
{
    const TFramesLater later = OpenAnimationLater(spi, std::move(bytes), backColor, budgetBytes);
    return later ? later() : nullptr;
}

} // namespace PluginFrames
