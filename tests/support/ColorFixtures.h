#pragma once

// Tagged pictures and reference conversions for the colour-management tests,
// made with Pillow (its ImageCms is littleCMS driven from another program).
// Each throws std::runtime_error when Pillow fails.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ColorFixtures {

// A littleCMS profile's bytes; the profile is closed. Empty when it cannot
// be saved.
QByteArray SavedProfile(void* profile);

// Where Debian's colord-data keeps its RGB profiles: Profile("AdobeRGB1998").
QString Profile(const QString& name);

// A picture of many colours: hue across, lightness down, some saturated
// primaries and greys in the corner.
QImage Pattern(int width, int height);

// Saves picture as a JPEG of quality 95 (4:4:4) carrying the profile at
// iccPath (none when empty).
void WriteJpeg(const QString& path, const QImage& picture, const QString& iccPath);

// Saves picture as a one-frame GIF (its colours reduced to a palette), and
// as a GIF of the given frames when more are given; no profile.
void WriteGif(const QString& path, const QList<QImage>& frames);

// GIF bytes with the ICC application extension carrying icc inserted before
// the first block.
QByteArray WithGifProfile(const QByteArray& gif, const QByteArray& icc);

// picture's colours converted by Pillow's ImageCms from the profile at
// sourceIcc to the one at monitorIcc (an empty path: its built-in sRGB),
// relative colorimetric. The picture is opaque; the result is Format_RGB32.
QImage PillowConvert(const QImage& picture, const QString& sourceIcc, const QString& monitorIcc);

// The largest difference of one channel between two pictures of one size
// (alpha left out); -1 when their sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b);

} // namespace ColorFixtures
