// JPEG bytes through the viewer's one decode entry, on a small screen so that
// big headers are decoded at reduced scales, with libjpeg's working memory and
// the scan count capped so the fuzzer spends its time on parsing; the reader's
// own limits are tested in tests/decode/jpeg_test.cpp. Auto-rotation is on, so
// the EXIF reader sees the same bytes.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "decode/DecodePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDecodeLimits limits;
    limits.Jpeg.MaxDecoderMemory = 64L << 20;
    limits.Jpeg.MaxScans = 64;
    TDecodeParams params;
    params.ScreenSize = QSize(256, 256);
    params.AutoRotate = true;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TDecodeResult result = DecodePicture(bytes, TPictureKind::Jpeg, params, limits);
    // A truncated file gives the whole picture, its missing part filled.
    if (result.Status == TDecodeStatus::Ok || result.Status == TDecodeStatus::Truncated) {
        const QImage& picture = result.Picture;
        const int denominator = JpegDecoder::ScaleDenominator(result.ImageSize, QSize(256, 256));
        QSize expected = JpegDecoder::ScaledSize(result.ImageSize, denominator);
        if (result.Orientation == 6 || result.Orientation == 8)
            expected.transpose();
        if (picture.isNull() || picture.size() != expected)
            __builtin_trap();
        volatile QRgb last = picture.pixel(picture.width() - 1, picture.height() - 1);
        (void)last;
    } else if (!result.Picture.isNull()) {
        __builtin_trap();
    }
    return 0;
}
