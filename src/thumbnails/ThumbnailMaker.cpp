#include "thumbnails/ThumbnailMaker.h"

#include "decode/DecodePicture.h"
#include "thumbnails/EmbeddedThumbnail.h"

namespace {

// The decode of a thumbnail: the square of its size stands for the screen,
// which lets the JPEG decoder scale down while it decodes; upright and sRGB
// whatever the view's settings, as the cache is shared.
TDecodeParams ThumbnailParams(TDecodeParams params, TThumbSize size)
{
    const int side = ThumbPixels(size);
    params.ScreenSize = QSize(side, side);
    params.AutoRotate = true;
    params.MonitorProfile.clear();
    return params;
}

// A plug-in format's preview (a thumbnail item, a scaled decode) when it
// has one of at least the thumbnail's side, else the whole decode.
TDecodeResult DecodeSmall(const QString& path, TPictureKind kind, const TDecodeParams& params, TThumbSize size)
{
    if (kind == TPictureKind::Plugin) {
        TPreviewResult preview = PreviewFile(path, params, ThumbPixels(size));
        if (!preview.Picture.isNull()) {
            TDecodeResult result;
            result.Status = TDecodeStatus::Ok;
            result.Picture = std::move(preview.Picture);
            result.ImageSize = preview.FullSize;
            return result;
        }
    }
    return DecodeFile(path, kind, params);
}

} // namespace

TThumbnailMaker::TThumbnailMaker(TThumbnailCache cache, const TDecodeParams& params)
    : FCache(std::move(cache))
    , Params(params)
{
}

TThumbnail TThumbnailMaker::Make(const QString& path, TThumbSize size) const
{
    if (std::optional<TThumbnail> cached = FromCache(path, size))
        return std::move(*cached);
    return MakeNew(path, size);
}

TThumbnail TThumbnailMaker::MakeNew(const QString& path, TThumbSize size) const
{
    const std::optional<TThumbSource> file = TThumbSource::Of(path);
    return file ? Decode(*file, size) : TThumbnail();
}

std::optional<TThumbnail> TThumbnailMaker::FromCache(const QString& path, TThumbSize size) const
{
    const std::optional<TThumbSource> file = TThumbSource::Of(path);
    if (!file)
        return TThumbnail();
    if (FCache.Holds(file->Path))
        return std::nullopt;
    TThumbnailCache::TLookup found = FCache.Find(*file, size);
    if (found.State == TThumbnailCache::TState::Fresh)
        return TThumbnail { TThumbOutcome::Cached, std::move(found.Image), file->MTime };
    if (found.State == TThumbnailCache::TState::Failed)
        return TThumbnail { TThumbOutcome::Failed, {}, file->MTime };
    return std::nullopt;
}

TThumbnail TThumbnailMaker::Decode(const TThumbSource& file, TThumbSize size) const
{
    const bool shared = !FCache.Holds(file.Path);
    const TDecodeParams params = ThumbnailParams(Params, size);
    const TPictureKind kind = KindOfName(file.Path, params.SusieExtensions);
    // A camera's own thumbnail, when good enough, saves decoding the photo.
    if (kind == TPictureKind::Jpeg)
        if (std::optional<EmbeddedThumbnail::TFound> embedded = EmbeddedThumbnail::Take(file.Path, ThumbPixels(size), params))
            return Keep(file, size, embedded->Picture, embedded->Original, shared);
    TDecodeResult decoded = DecodeSmall(file.Path, kind, params, size);
    // An animation shows its first frame.
    if (decoded.Picture.isNull() && decoded.Animation && decoded.Animation->FrameCount() > 0)
        decoded.Picture = decoded.Animation->Frame(0);
    // A picture cut short keeps the rows it has in the view, but its
    // thumbnail would be stored as if whole: made again once the file is.
    if (decoded.Status != TDecodeStatus::Ok || decoded.Picture.isNull()) {
        if (shared && decoded.Status != TDecodeStatus::CannotRead)
            FCache.StoreFailure(file);
        return { TThumbOutcome::Failed, {}, file.MTime };
    }
    return Keep(file, size, decoded.Picture, decoded.ImageSize.isValid() ? decoded.ImageSize : QSize(), shared);
}

TThumbnail TThumbnailMaker::Keep(const TThumbSource& file, TThumbSize size, const QImage& picture, QSize original,
                                 bool shared) const
{
    QImage thumbnail = FitThumbnail(picture, size);
    if (shared)
        FCache.Store(file, size, thumbnail, original);
    return { TThumbOutcome::Made, std::move(thumbnail), file.MTime };
}
