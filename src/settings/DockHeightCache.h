#pragma once

#include <QString>

#include <optional>

// The height the main window's dock had when its bars were last built, kept
// in a small file beside the settings. With it the window's first frame puts
// the picture where it stays, before the menus and toolbars (and the font
// database they need) are built. The signature names everything the height
// depends on (Qt, style, language, toolbar layout, pixel ratio); a height
// stored under another signature is not used.
namespace DockHeightCache {

constexpr int MaxHeight = 1000;

// The stored height for this signature; none when the file is missing,
// unreadable, of another signature, or holds no sane height.
std::optional<int> Read(const QString& file, const QString& signature);

// Writes the height unless the file holds it already; a failure to write
// only costs the next start its head start.
void Write(const QString& file, const QString& signature, int height);

} // namespace DockHeightCache
