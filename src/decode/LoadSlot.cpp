#include "decode/LoadSlot.h"

#include <algorithm>
#include <exception>

#include "decode/DecodeLog.h"
#include "decode/DecodePicture.h"
#include "decode/FileBytes.h"

namespace {

// The file is opened once: Linux has no share-deny modes, so another program
// may keep writing it while it is read; what was read is decoded.
TDecodeResult ReadAndDecode(const QString& path, TPictureKind kind, const TDecodeParams& params)
{
    TDecodeResult result;  // CannotRead
    try {
        const std::unique_ptr<QFile> file = OpenPlainFile(path);
        if (!file) {
            qCWarning(lcDecode) << "cannot open" << path;
            return result;
        }
        // Without plug-ins nobody reads the bytes of a plug-in format; a large
        // file of another kind misnamed .jpg is not read either.
        if ((kind == TPictureKind::Plugin && !params.Plugins) || !LooksLike(kind, file->peek(SignatureBytes))) {
            result.Status = TDecodeStatus::NotThisFormat;
            return result;
        }
        return DecodePicture(ReadFileBytes(*file, ReadLimit(kind)), kind, params);
    } catch (const std::exception& e) {
        qCWarning(lcDecode) << "no memory to read" << path << e.what();
        result.Status = TDecodeStatus::TooLarge;
        return result;
    }
}

} // namespace

void LoadSlot(TBufImage* slot, const QString& path, const TDecodeParams& params)
{
    const TPictureKind kind = KindOfName(path, params.SusieExtensions);
    if (!slot || kind == TPictureKind::None)
        return;
    TDecodeResult result = ReadAndDecode(path, kind, params);
    if (result.Status != TDecodeStatus::Ok)
        qCWarning(lcDecode) << "cannot show" << path << ":" << StatusName(result.Status);
    StoreResult(std::move(result), *slot);
    slot->Loaded = true;
}

void LoadPreview(TBufImage* slot, const QString& path, const TDecodeParams& params)
{
    // 320 pixels, the size cameras and encoders give thumbnail items, always
    // serve: a blurred preview at once beats a sharp one later.
    constexpr int EnoughAlways = 320;
    const int minLongSide = std::min(std::max(params.ScreenSize.width(), params.ScreenSize.height()) / 4, EnoughAlways);
    TPreviewResult preview = PreviewFile(path, params, minLongSide);
    slot->Preview = std::move(preview.Picture);
    slot->PreviewFullSize = preview.FullSize;
}
