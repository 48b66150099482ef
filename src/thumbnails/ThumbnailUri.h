#pragma once

#include <QByteArray>
#include <QString>

// The names of the desktop's shared thumbnail cache. A thumbnail is found by
// the MD5 of its file's URI, so the URI must be spelt byte for byte as the
// other programs of the desktop spell it: GLib's g_filename_to_uri, which
// GNOME's, KDE's and Xfce's thumbnailers agree with for local files.
namespace ThumbnailUri {

// "file://" + the absolute path's bytes (the file system's encoding, UTF-8
// here), every byte outside A-Z a-z 0-9 and !$&'()*+,-./:=@_~ written as
// %XX with upper-case hex digits. The path is used as given: callers pass
// the absolute, clean path of the file.
QByteArray FromPath(const QString& absolutePath);

// The cache file name of a URI: 32 lower-case hex digits of its MD5, ".png".
QString CacheName(const QByteArray& uri);

} // namespace ThumbnailUri
