/*
 * Opens a plain file, checks its first bytes for the GIF signature, reads it within the GIF read
 * limit and decodes every frame; any std::exception on the way gives null and is logged as a lack
 * of memory.
 */
#include <exception>

#include "decode/DecodeLog.h"
#include "decode/DecodePicture.h"
#include "decode/FileBytes.h"
#include "decode/GifDecoder.h"

std::unique_ptr<TGifAnimation> LoadGifFile(const QString& path)
{
    try {
        const std::unique_ptr<QFile> file = OpenPlainFile(path);
        if (!file || !LooksLike(TPictureKind::Gif, file->peek(SignatureBytes)))
            return nullptr;
        const QByteArray bytes = ReadFileBytes(*file, ReadLimit(TPictureKind::Gif));
        // Closed before decoding, since only the bytes already read are used.
        file->close();
        return GifDecoder::DecodeAnimation(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           size_t(bytes.size()));
    } catch (const std::exception& e) {
        qCWarning(lcDecode) << "no memory for the animation of" << path << e.what();
        return nullptr;
    }
}
