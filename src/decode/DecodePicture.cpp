#include "decode/DecodePicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>
#include <optional>

#include "decode/BandConversion.h"
#include "decode/ColorTransform.h"
#include "decode/DecodeLog.h"
#include "decode/EmbeddedProfile.h"
#include "decode/ExifInfo.h"
#include "decode/FileBytes.h"
#include "decode/LocalMemory.h"
#include "decode/MzFileUtils.h"
#include "decode/PictureOrientation.h"
#include "decode/PluginFrames.h"
#include "decode/ScreenReduction.h"
#include "decode/SPIs.h"
#include "decode/SPIBmp.h"
#include "decode/TZorvinImageType.h"
#include "decode/ZVRotateImage.h"
#include "platform/NativePath.h"

namespace {

const uint8_t* Data(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

TDecodeStatus FromJpeg(JpegDecoder::TJpegStatus status)
{
    switch (status) {
    case JpegDecoder::TJpegStatus::Ok: return TDecodeStatus::Ok;
    case JpegDecoder::TJpegStatus::TooLarge: return TDecodeStatus::TooLarge;
    case JpegDecoder::TJpegStatus::Truncated: return TDecodeStatus::Truncated;
    case JpegDecoder::TJpegStatus::Unreadable: break;
    }
    return TDecodeStatus::Corrupt;
}

// The icon directory header: reserved 0, type 1 (icon) or 2 (cursor).
bool LooksLikeIcon(const QByteArray& bytes)
{
    return bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2)
        && bytes[3] == 0;
}

// The file's profile is read from the markers before the decode, so that the
// colours are converted band by band as the rows come (see BandConversion.h).
// True when the picture's colours are converted already.
bool DecodeJpeg(const QByteArray& bytes, const TDecodeParams& params, const TDecodeLimits& limits,
                TDecodeResult& result)
{
    const QByteArray profile = EmbeddedProfile::FromJpeg(bytes);
    std::optional<TBandConversion> bands;
    if (params.ManageColor) {
        if (auto transform = TColorTransform::Between(profile, params.MonitorProfile))
            bands.emplace(std::move(transform));
    }
    auto jpeg = JpegDecoder::Decode(Data(bytes), size_t(bytes.size()), params.FullSize ? QSize() : params.ScreenSize,
                                    limits.Jpeg, bands ? &*bands : nullptr);
    result.Status = FromJpeg(jpeg.Status);
    result.ImageSize = jpeg.ImageSize;
    result.Reduction = jpeg.Denominator;
    // Without a picture the decoder has stopped the band thread; whatever
    // picture it gives is converted whole, its rows decoded or not.
    if (jpeg.Picture.isNull())
        return false;
    if (bands)
        bands->Finish();
    result.Picture = std::move(jpeg.Picture);
    result.SourceProfile = profile;
    return bands.has_value();
}

// A still picture that a plug-in delivered at full size is kept reduced for
// the screen, as a JPEG is decoded: the loader holds, and the view scales,
// a quarter of the pixels or fewer. Animations and documents of pages keep
// their size, which their other frames and pages have.
void ReduceForScreen(const TDecodeParams& params, TDecodeResult& result)
{
    if (params.FullSize || result.Picture.isNull() || result.FramesLater || result.PageCount > 1)
        return;
    const int denominator = JpegDecoder::ScaleDenominator(result.Picture.size(), params.ScreenSize);
    QImage reduced = ScreenReduction::Reduced(result.Picture, denominator);
    if (reduced.size() == result.Picture.size())
        return;
    result.ImageSize = result.Picture.size();
    result.Picture = std::move(reduced);
    result.Reduction = denominator;
    result.FullSizeAlways = true;
}

void DecodeGif(const QByteArray& bytes, const TDecodeLimits& limits, TDecodeResult& result)
{
    auto still = GifDecoder::DecodeStill(Data(bytes), size_t(bytes.size()), limits.Gif);
    switch (still.Status) {
    case GifDecoder::TGifStatus::Ok:
        result.Status = TDecodeStatus::Ok;
        if (still.FrameCount == 1) {
            result.Picture = std::move(still.Picture);
        } else if (still.FrameCount == 0) {
            result.Status = TDecodeStatus::Corrupt;  // a whole file of no frame
        } else {
            // Two and more: the frames are decoded here, once,
            // on the decoding thread; the player only shows them.
            result.Animated = true;
            result.Animation = GifDecoder::DecodeAnimation(bytes, limits.Gif);
        }
        break;
    case GifDecoder::TGifStatus::TooLarge: result.Status = TDecodeStatus::TooLarge; break;
    case GifDecoder::TGifStatus::Unreadable: result.Status = TDecodeStatus::Corrupt; break;
    }
}

// Only what a decoder refused is told apart by the status; a picture turned
// upright by its EXIF orientation may still fail to fit (TooLarge).
void TurnUpright(const QByteArray& bytes, TDecodeResult& result)
{
    result.Orientation = ExifOrientation(bytes);
    if (result.Orientation != 6 && result.Orientation != 8)
        return;
    result.Picture = TZVRotateImage::RotateBitmap90(result.Picture, result.Orientation == 6 ? 1 : -1);
    if (result.Picture.isNull())
        result.Status = TDecodeStatus::TooLarge;
    else
        result.AppliedOrientation = result.Orientation;
}

// A plug-in animation's frames, made later, come turned as its first
// picture: held frames once, a streamed animation's as each is composed.
void OrientLaterFrames(int orientation, TDecodeResult& result)
{
    if (!result.FramesLater)
        return;
    result.FramesLater = [later = std::move(result.FramesLater), orientation] {
        std::unique_ptr<TGifAnimation> animation = later();
        if (!animation)
            return animation;
        if (orientation >= 5)
            animation->CanvasSize.transpose();
        for (QImage& frame : animation->Frames)
            frame = PictureOrientation::Apply(frame, orientation);
        animation->StreamOrientation = orientation;
        return animation;
    };
}

// Every orientation: a JPEG's EXIF block wherever its header carries it; a
// plug-in that tells its picture's orientation is asked (its codec may have
// turned the pixels already: they are not turned twice); the picture of any
// other plug-in as a JPEG's, when its data is one, as always.
void OrientEveryWay(const QByteArray& bytes, TPictureKind kind, const TSPIBitmap::TDecodedBy& decodedBy,
                    TDecodeResult& result)
{
    int orientation = 1;
    if (kind == TPictureKind::Plugin && decodedBy.Plugin && decodedBy.Plugin->HasPictureOrientation()) {
        const QByteArray data = decodedBy.Offset ? bytes.mid(qsizetype(decodedBy.Offset)) : bytes;
        int32_t value = 1;
        int32_t applied = 0;
        if (decodedBy.Plugin->GetPictureOrientation(data.constData(), data.size(), SPI_INPUT_MEMORY, &value,
                                                    &applied) != SPI_SUCCESS
            || value < 1 || value > 8)
            return;
        result.Orientation = value;
        if (applied != 0) {
            result.AppliedOrientation = value;
            result.OrientedByCodec = true;
            return;
        }
        orientation = value;
    } else {
        orientation = PictureOrientation::FromJpegSegments(bytes);
    }
    result.Orientation = orientation;
    if (orientation < 2)
        return;
    result.Picture = PictureOrientation::Apply(result.Picture, orientation);
    if (result.Picture.isNull())
        result.Status = TDecodeStatus::TooLarge;
    else
        result.AppliedOrientation = orientation;
    OrientLaterFrames(orientation, result);
}

// The profile the file carried, for the properties window whether or not
// colours are managed: a GIF's from its bytes here, a JPEG's found before its
// decode, the plug-ins' as they delivered it.
void FindSourceProfile(const QByteArray& bytes, TPictureKind kind, TDecodeResult& result)
{
    if (kind == TPictureKind::Gif)
        result.SourceProfile = EmbeddedProfile::FromGif(bytes);
}

// The picture and every frame from the file's profile into the monitor's
// colours. Untagged pictures on an sRGB monitor find no transform and cost
// nothing more.
void ManageColors(const TDecodeParams& params, TDecodeResult& result)
{
    const auto transform = TColorTransform::Between(result.SourceProfile, params.MonitorProfile);
    if (!transform)
        return;
    transform->Apply(result.Picture);
    if (!result.Animation)
        return;
    for (QImage& frame : result.Animation->Frames)
        transform->Apply(frame);
    if (result.Animation->Streamed())
        result.Animation->StreamColors = transform;
}

// The frames made later come in the picture's colours.
void ManageLaterColors(const TDecodeParams& params, TDecodeResult& result)
{
    auto transform = TColorTransform::Between(result.SourceProfile, params.MonitorProfile);
    if (!transform || !result.FramesLater)
        return;
    result.FramesLater = [later = std::move(result.FramesLater), transform = std::move(transform)] {
        std::unique_ptr<TGifAnimation> animation = later();
        if (!animation)
            return animation;
        for (QImage& frame : animation->Frames)
            transform->Apply(frame);
        if (animation->Streamed())
            animation->StreamColors = transform;
        return animation;
    };
}

// A later page of a document: the rest of the decode (orientation, colours)
// treats it as the first page. A page that does not decode is a damaged
// part of a document that stays one, so the other pages can still be turned
// to.
void DecodeLaterPage(const QByteArray& bytes, const TDecodeParams& params, TDecodeResult& result)
{
    PluginFrames::TPage page = PluginFrames::DecodePage(bytes, params.Plugins, params.Page, params.BackColor);
    result.Picture = std::move(page.Picture);
    result.SourceProfile = std::move(page.Profile);
    result.PageCount = page.Count;
    result.Page = page.Count > 0 ? params.Page : 0;
    result.Status = !result.Picture.isNull() ? TDecodeStatus::Ok
                    : page.Count > 0         ? TDecodeStatus::Corrupt
                                             : TDecodeStatus::NotThisFormat;
}

TDecodeResult Decode(const QByteArray& bytes, TPictureKind kind, const TDecodeParams& params,
                     const TDecodeLimits& limits)
{
    TDecodeResult result;
    if (!LooksLike(kind, bytes)) {
        result.Status = TDecodeStatus::NotThisFormat;
        return result;
    }
    bool converted = false;
    TSPIBitmap::TDecodedBy decodedBy;
    switch (kind) {
    case TPictureKind::Jpeg:
        converted = DecodeJpeg(bytes, params, limits, result);
        break;
    case TPictureKind::Gif:
        DecodeGif(bytes, limits, result);
        break;
    case TPictureKind::Bmp: {
        auto bmp = BmpDecoder::DecodeAvailable(Data(bytes), size_t(bytes.size()), limits.BmpMaxPixels);
        result.Picture = std::move(bmp.Picture);
        result.Status = bmp.Truncated            ? TDecodeStatus::Truncated
                        : result.Picture.isNull() ? TDecodeStatus::Corrupt
                                                  : TDecodeStatus::Ok;
        break;
    }
    case TPictureKind::Ico:
        result.Picture = IcoDecoder::Decode(Data(bytes), size_t(bytes.size()), params.BackColor,
                                            IcoDecoder::SystemIconSize, limits.IcoMaxPixels);
        result.Status = !result.Picture.isNull() ? TDecodeStatus::Ok
                        : LooksLikeIcon(bytes)   ? TDecodeStatus::Corrupt
                                                 : TDecodeStatus::NotThisFormat;
        break;
    case TPictureKind::Plugin:
        if (params.Page > 0) {
            DecodeLaterPage(bytes, params, result);
            break;
        }
        // No file name: the plug-ins are asked in collection order and each
        // judges the data by its header. None taking it means no reader here
        // knows these bytes.
        if (params.Plugins)
            result.Picture = TSPIBitmap::Load(bytes, QString(), params.Plugins, params.BackColor,
                                              &result.SourceProfile, &decodedBy);
        result.Status = result.Picture.isNull() ? TDecodeStatus::NotThisFormat : TDecodeStatus::Ok;
        // The set is judged here; only an animation keeps the bytes, a
        // document of pages leaves its count.
        if (decodedBy.Plugin)
            result.FramesLater = PluginFrames::OpenAnimationLater(
                *decodedBy.Plugin, decodedBy.Offset ? bytes.mid(qsizetype(decodedBy.Offset)) : bytes,
                params.BackColor, limits.Gif.FrameBudgetBytes, &result.PageCount);
        ReduceForScreen(params, result);
        break;
    case TPictureKind::None:
        result.Status = TDecodeStatus::NotThisFormat;
        break;
    }
    // Only a JPEG's EXIF orientation turns the picture (also a JPEG that a
    // plug-in reads). A TIFF's orientation is part of its raster, which the
    // TIFF plug-in delivers upright; it is not turned a second time.
    const bool turns = kind == TPictureKind::Jpeg || kind == TPictureKind::Plugin;
    if (params.AutoRotate && !result.Picture.isNull()) {
        if (params.OrientAll && turns)
            OrientEveryWay(bytes, kind, decodedBy, result);
        else if (turns)
            TurnUpright(bytes, result);
    }
    if (kind == TPictureKind::Jpeg && !result.Picture.isNull())
        result.Photo = ReadPhotoFacts(bytes);
    // A truncated picture's rows show too, in the same colours.
    if (result.Status == TDecodeStatus::Ok || !result.Picture.isNull()) {
        FindSourceProfile(bytes, kind, result);
        if (params.ManageColor) {
            if (!converted)
                ManageColors(params, result);
            ManageLaterColors(params, result);
        }
    }
    return result;
}

// Whether a preview of w x h has the shape of a picture of full: within the
// rounding of two preview pixels (PreviewKit's rule).
bool SameShape(QSize preview, QSize full)
{
    const int64_t w = preview.width(), h = preview.height(), fw = full.width(), fh = full.height();
    return w > 0 && h > 0 && fw > 0 && fh > 0 && std::llabs(w * fh - h * fw) <= 2 * std::max(fw, fh);
}

// Asks the plug-ins in the order the decode tries them: the first with the
// preview export that gives one, unless a plug-in before it, without the
// export, takes the bytes (it will decode the picture). The preview export
// runs beside a decode in progress, so it is asked without the plug-in's
// lock; it answers SPI_NOT_SUPPORT for data it does not read.
bool AskPreview(const QByteArray& bytes, const TDecodeParams& params, int minLongSide, TDecodeResult& result,
                QSize& full, TSPIBitmap::TDecodedBy& decodedBy)
{
    std::vector<uint8_t> header(SPI_HEADER_SIZE, 0);
    std::memcpy(header.data(), bytes.constData(), std::min<size_t>(header.size(), size_t(bytes.size())));
    for (TInSPI* spi : params.Plugins->GetSPIs(QString())) {
        if (!spi->HasPicturePreview()) {
            if (spi->IsSupported("", header.data()))
                return false;
            continue;
        }
        HLOCAL info = nullptr, bits = nullptr;
        int32_t w = 0, h = 0;
        if (spi->GetPicturePreview(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, int32_t(minLongSide), &info,
                                   &bits, &w, &h)
            != SPI_SUCCESS)
            continue;  // a plug-in that failed is never asked to free anything
        result.Picture = TakeSpiOutput(info, bits, params.BackColor);
        LocalFree(info);
        LocalFree(bits);
        full = QSize(w, h);
        if (result.Picture.isNull() || !SameShape(result.Picture.size(), full))
            return false;
        result.SourceProfile = TSPIBitmap::PictureProfile(*spi, bytes.constData(), bytes.size());
        decodedBy = {spi, 0};
        return true;
    }
    return false;
}

} // namespace

TPreviewResult DecodePreview(const QByteArray& bytes, const TDecodeParams& params, int minLongSide)
{
    TPreviewResult preview;
    if (!params.Plugins || params.Page > 0 || bytes.isEmpty())
        return preview;
    try {
        TDecodeResult result;
        TSPIBitmap::TDecodedBy decodedBy;
        if (!AskPreview(bytes, params, minLongSide, result, preview.FullSize, decodedBy))
            return {};
        // Turned and coloured by the same steps as the picture.
        if (params.AutoRotate && params.OrientAll)
            OrientEveryWay(bytes, TPictureKind::Plugin, decodedBy, result);
        else if (params.AutoRotate)
            TurnUpright(bytes, result);
        if (result.Picture.isNull())
            return {};
        if (result.AppliedOrientation >= 5 && !result.OrientedByCodec)
            preview.FullSize.transpose();
        if (params.ManageColor)
            ManageColors(params, result);
        preview.Picture = std::move(result.Picture);
    } catch (const std::exception& e) {
        qCWarning(lcDecode) << "no memory for a preview:" << e.what();
        return {};
    } catch (...) {
        return {};
    }
    return preview;
}

TPreviewResult PreviewFile(const QString& path, const TDecodeParams& params, int minLongSide)
{
    if (KindOfName(path, params.SusieExtensions) != TPictureKind::Plugin)
        return {};
    try {
        return DecodePreview(ReadPlainFile(NativePath::Encode(path), ReadLimit(TPictureKind::Plugin)), params,
                             minLongSide);
    } catch (const std::exception&) {
        return {};
    }
}

TPictureKind KindOfName(const QString& path, const TPluginExtensions* susieExtensions)
{
    const TZorvinImageType type(path, susieExtensions);
    if (type.IsSusie())
        return TPictureKind::Plugin;
    if (type.IsJpeg())
        return TPictureKind::Jpeg;
    if (type.IsBmp())
        return TPictureKind::Bmp;
    if (type.IsGif())
        return TPictureKind::Gif;
    if (type.IsIco() || type.IsCur())
        return TPictureKind::Ico;
    return TPictureKind::None;
}

int64_t ReadLimit(TPictureKind kind)
{
    switch (kind) {
    case TPictureKind::Jpeg:
    case TPictureKind::Gif:
        // No JPEG or GIF that decodes within the picture limits needs more;
        // giflib needs every byte up to the last frame.
        return int64_t(1) << 30;
    case TPictureKind::Bmp:
        // Its largest picture plus headers and a full colour table.
        return PictureLimits::MaxBytes + (int64_t(1) << 20);
    case TPictureKind::Ico:
        // At most 65535 entries of at most 256 × 256 pixels; real ones stay
        // far below this.
        return int64_t(64) << 20;
    case TPictureKind::Plugin:
        return SusieReadLimit;
    case TPictureKind::None:
        break;
    }
    return 0;
}

bool LooksLike(TPictureKind kind, const QByteArray& head)
{
    switch (kind) {
    case TPictureKind::Jpeg: return head.startsWith(QByteArray("\xFF\xD8", 2));
    case TPictureKind::Bmp: return head.startsWith("BM");
    case TPictureKind::Gif: return head.startsWith("GIF");
    case TPictureKind::Ico:
    case TPictureKind::Plugin: return true;
    case TPictureKind::None: break;
    }
    return false;
}

TDecodeResult DecodePicture(const QByteArray& bytes, TPictureKind kind, const TDecodeParams& params,
                            const TDecodeLimits& limits)
{
    try {
        return Decode(bytes, kind, params, limits);
    } catch (const std::exception& e) {
        qCWarning(lcDecode) << "decode ran out of memory:" << e.what();
        TDecodeResult result;
        result.Status = TDecodeStatus::TooLarge;  // out of memory
        return result;
    }
}

void StoreResult(TDecodeResult&& result, TBufImage& slot)
{
    slot.Bitmap = std::move(result.Picture);
    slot.Animated = result.Animated;
    slot.Animation = std::move(result.Animation);
    slot.FramesLater = std::move(result.FramesLater);
    slot.Status = result.Status;
    slot.ImageSize = result.ImageSize;
    slot.AppliedOrientation = result.AppliedOrientation;
    slot.OrientedByCodec = result.OrientedByCodec;
    slot.SourceProfile = std::move(result.SourceProfile);
    slot.Page = result.Page;
    slot.PageCount = result.PageCount;
    slot.Photo = std::move(result.Photo);
    slot.Reduction = result.Reduction;
    slot.FullSizeAlways = result.FullSizeAlways;
}

TDecodeResult DecodeFile(const QString& path, TPictureKind kind, const TDecodeParams& params)
{
    TDecodeResult result;
    try {
        const QByteArray native = NativePath::Encode(path);
        bool opened = false;
        const QByteArray head = ReadPlainFile(native, SignatureBytes, &opened);
        if (!opened)
            return result;  // CannotRead
        if (!LooksLike(kind, head)) {
            result.Status = TDecodeStatus::NotThisFormat;
            return result;
        }
        return DecodePicture(ReadPlainFile(native, ReadLimit(kind)), kind, params);
    } catch (const std::exception&) {
        result.Status = TDecodeStatus::TooLarge;  // no memory for the bytes
        return result;
    }
}

int ExifOrientation(const QByteArray& bytes)
{
    // Any failure (no EXIF, an unreadable segment, no memory) counts as no
    // orientation: the picture stays as decoded.
    try {
        TMzMemoryStream stream(bytes.constData(), size_t(bytes.size()));
        if (TExifInfo::FindApp1(stream, 0) <= 0)
            return 1;
        TExifInfo exif;
        exif.LoadFromStream(stream);
        return exif.Orientation();
    } catch (...) {
        qCDebug(lcDecode) << "unreadable EXIF segment: the picture stays as decoded";
        return 1;
    }
}

const char* StatusName(TDecodeStatus status)
{
    switch (status) {
    case TDecodeStatus::Ok: return "ok";
    case TDecodeStatus::NotThisFormat: return "not this format";
    case TDecodeStatus::Corrupt: return "corrupt";
    case TDecodeStatus::Truncated: return "truncated";
    case TDecodeStatus::TooLarge: return "too large";
    case TDecodeStatus::CannotRead: return "cannot read";
    }
    return "?";
}
