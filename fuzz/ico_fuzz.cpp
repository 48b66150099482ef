// Icon and cursor bytes through the viewer's one decode entry: directory,
// entry choice, DIB and PNG entries, drawing on the background.
#include <cstddef>
#include <cstdint>

#include "decode/DecodePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDecodeParams params;
    params.BackColor = 0x00336699;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TDecodeResult result = DecodePicture(bytes, TPictureKind::Ico, params);
    const QImage& picture = result.Picture;
    if ((result.Status == TDecodeStatus::Ok) == picture.isNull())
        __builtin_trap();
    if (!picture.isNull()
        && (picture.width() != IcoDecoder::SystemIconSize || picture.height() != IcoDecoder::SystemIconSize
            || picture.format() != QImage::Format_RGB32))
        __builtin_trap();
    return 0;
}
