/*
 * Builds the clipboard content for a picture file: the image when there is one, plus the file's
 * URI as a URI list and as a copied-files entry.
 */
#include "platform/ClipboardData.h"

#include "platform/NativePath.h"

namespace ClipboardData {

QByteArray FileUri(const QString& path)
{
    return QByteArrayLiteral("file://") + NativePath::Encode(path).toPercentEncoding("/");
}

std::unique_ptr<QMimeData> PictureAndFile(const QImage& picture, const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    if (!picture.isNull())
        data->setImageData(picture);
    const QByteArray uri = FileUri(path);
    // A list of URIs ends each with CR LF (RFC 2483).
    data->setData(QLatin1String(UriListType), uri + "\r\n");
    // The copied-files form is the word copy on its own line, then the URI.
    data->setData(QLatin1String(CopiedFilesType), "copy\n" + uri);
    return data;
}

} // namespace ClipboardData
