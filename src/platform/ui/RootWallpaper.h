#pragma once

#include <QImage>
#include <QString>

// The wallpaper of a plain X session: the root window's background pixmap,
// announced in _XROOTPMAP_ID and ESETROOT_PMAP_ID as window managers and
// compositors read it. The picture is placed on a screen-sized canvas
// (centred, or tiled), and the pixmap outlives this connection.
// False with the reason when the X server cannot be reached.
bool SetRootWallpaper(const QImage& picture, bool tile, QString* error);
