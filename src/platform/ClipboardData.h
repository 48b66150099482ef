#pragma once

// What goes on the clipboard for a picture file, so that an image editor
// and a file manager can both paste it: the picture as image data (Qt
// offers it as image/png and the other image types), the file as
// text/uri-list, and as x-special/gnome-copied-files, which GNOME's, Xfce's,
// MATE's and Cinnamon's file managers read for a paste of files.

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <memory>

namespace ClipboardData {

inline constexpr char UriListType[] = "text/uri-list";
inline constexpr char CopiedFilesType[] = "x-special/gnome-copied-files";

// The file's URI: "file://" and the path's bytes percent-encoded (every byte
// but the unreserved ones and "/"), so names with blanks, non-ASCII
// characters or bytes that are not UTF-8 survive.
QByteArray FileUri(const QString& path);

// The picture and the file's URI for the clipboard.
std::unique_ptr<QMimeData> PictureAndFile(const QImage& picture, const QString& path);

} // namespace ClipboardData
