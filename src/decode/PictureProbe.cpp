#include "decode/PictureProbe.h"

#include <QImageReader>

#include "decode/FileBytes.h"
#include "decode/JpegDecoder.h"
#include "decode/TZorvinImageType.h"

namespace PictureProbe {

int64_t DecodedBytes(const QString& path, const TDecodeParams& params)
{
    const std::unique_ptr<QFile> file = OpenPlainFile(path);
    if (!file)
        return -1;
    // Qt's readers take the size from the header (PNG, JPEG, GIF, BMP, ICO)
    // without decoding; the format is judged by the content, as the
    // plug-ins judge it.
    QImageReader reader(file.get());
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return -1;
    const TZorvinImageType type(path, params.SusieExtensions);
    if (type.IsJpeg() && !type.IsSusie() && reader.format() == "jpeg")
        size = JpegDecoder::ScaledSize(size, JpegDecoder::ScaleDenominator(size, params.ScreenSize));
    return int64_t(size.width()) * size.height() * 4;
}

} // namespace PictureProbe
