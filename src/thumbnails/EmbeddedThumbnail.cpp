#include "thumbnails/EmbeddedThumbnail.h"

#include <QBuffer>
#include <QImageReader>

#include "decode/ColorTransform.h"
#include "decode/DecodePicture.h"
#include "decode/EmbeddedProfile.h"
#include "decode/ExifThumbnail.h"
#include "decode/FileBytes.h"
#include "decode/JpegDecoder.h"
#include "decode/PictureOrientation.h"
#include "platform/NativePath.h"

namespace EmbeddedThumbnail {
namespace {

// The header segments that hold the EXIF block and the frame header: each
// APPn segment is at most 64 KiB.
constexpr int64_t HeadBytes = 256 * 1024;

QSize StoredSize(const QByteArray& head)
{
    QBuffer buffer;
    buffer.setData(head);
    QImageReader reader(&buffer, "jpeg");
    return reader.size();
}

// The orientation the view gives the picture (see DecodePicture): every
// orientation, or only the quarter turns of the classic rule.
int ViewOrientation(const QByteArray& head, const TDecodeParams& params)
{
    if (!params.AutoRotate)
        return 1;
    if (params.OrientAll)
        return PictureOrientation::FromJpegSegments(head);
    const int orientation = ExifOrientation(head);
    return orientation == 6 || orientation == 8 ? orientation : 1;
}

} // namespace

bool SameShape(QSize thumbnail, QSize picture)
{
    if (thumbnail.isEmpty() || picture.isEmpty())
        return false;
    const qint64 tw = thumbnail.width(), th = thumbnail.height();
    const qint64 pw = picture.width(), ph = picture.height();
    // |th - tw * ph / pw| <= 1 along a wide picture's height, and the same
    // along a tall one's width.
    if (pw >= ph)
        return std::abs(th * pw - tw * ph) <= pw;
    return std::abs(tw * ph - th * pw) <= ph;
}

std::optional<TFound> Take(const QString& path, int side, const TDecodeParams& params)
{
    const QByteArray head = ReadPlainFile(NativePath::Encode(path), HeadBytes);
    const QByteArray stream = ExifThumbnail::Find(reinterpret_cast<const uchar*>(head.constData()), head.size());
    if (stream.isEmpty())
        return std::nullopt;
    const QSize original = StoredSize(head);
    JpegDecoder::TJpegResult thumbnail
        = JpegDecoder::Decode(reinterpret_cast<const uint8_t*>(stream.constData()), size_t(stream.size()), QSize());
    if (thumbnail.Status != JpegDecoder::TJpegStatus::Ok
        || std::max(thumbnail.Picture.width(), thumbnail.Picture.height()) < side
        || !SameShape(thumbnail.Picture.size(), original))
        return std::nullopt;
    QImage picture = PictureOrientation::Apply(thumbnail.Picture, ViewOrientation(head, params));
    if (picture.isNull())
        return std::nullopt;
    if (params.ManageColor)
        ConvertColors(picture, EmbeddedProfile::FromJpeg(head), QByteArray());
    return TFound{std::move(picture), original};
}

} // namespace EmbeddedThumbnail
