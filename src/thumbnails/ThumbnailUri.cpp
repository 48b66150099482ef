#include "thumbnails/ThumbnailUri.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// RFC 2396's unreserved marks plus the reserved characters GLib leaves
// as they are in a path.
bool KeptInPath(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static constexpr char Kept[] = "!$&'()*+,-./:=@_~";
    for (const char* k = Kept; *k; ++k)
        if (c == static_cast<unsigned char>(*k))
            return true;
    return false;
}

} // namespace

namespace ThumbnailUri {

QByteArray FromPath(const QString& absolutePath)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const QByteArray bytes = QFile::encodeName(absolutePath);
    QByteArray uri("file://");
    // Each byte takes at most three characters, so one reservation covers the worst case.
    uri.reserve(uri.size() + bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptInPath(c)) {
            uri.append(ch);
        } else {
            uri.append('%');
            // High nibble, then low: byte 0xE9 gives "%E9".
            uri.append(Hex[c >> 4]);
            uri.append(Hex[c & 0xF]);
        }
    }
    return uri;
}

QString CacheName(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

} // namespace ThumbnailUri
