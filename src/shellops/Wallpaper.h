#pragma once

// The wallpaper: the picture written as "wallpaper.bmp" for one of three
// styles, and the commands that make the running desktop show it.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Wallpaper {

enum TStyle { Centre = 0, Tile = 1, Fit = 2 };

inline constexpr const char* FileName = "wallpaper.bmp";

// Writes the picture for the style (Fit: scaled to fit the screen, enlarged
// as well as reduced, with the quality filter) to path through a temporary
// file renamed over it, so a failed write leaves the old file as it was.
// False with the reason when nothing was written.
bool WriteFile(const QImage& picture, TStyle style, QSize screen, const QString& path, QString* error);

enum class TDesktop { Gnome, Cinnamon, Mate, Xfce, Kde, Other };

// The desktop the session reports in XDG_CURRENT_DESKTOP (a list separated
// by ":", the first known name wins).
TDesktop DesktopFromName(const QString& currentDesktop);

// How the wallpaper reaches the screen: the desktop's own setter where the
// desktop is known; else the X root window, which only an X session shows;
// else (Wayland, no known setter) not at all, which is said, never claimed
// as done.
enum class TSetter { Desktop, RootWindow, None };
TSetter SetterFor(TDesktop desktop, bool wayland);

// Runs a program with arguments; returns its standard output, or sets ok to
// false when it cannot be run or fails.
using TRunner = std::function<QByteArray(const QString& program, const QStringList& arguments, bool* ok)>;
TRunner SystemRunner();

// Sets the desktop's wallpaper to path in the style through the desktop's
// own tools. False when the desktop is unknown (Other) or a tool failed.
bool ApplyToDesktop(TDesktop desktop, const QString& path, TStyle style, const TRunner& run);

} // namespace Wallpaper
