#pragma once

#include <QList>
#include <QRect>

#include "settings/IWindowPlacement.h"

// Fits a window rectangle from the settings file to the screens that exist,
// so that neither a hand-edited nor a stale Zorvin.ini can make a window
// larger than the desktop (which the windowing system answers with a frozen
// 32767-pixel window) or one whose title bar cannot be reached.
//
// screens are the available areas of the screens in desktop coordinates,
// the primary first. The rules:
// - each side is at least 1; a side longer than the bounding rectangle of
//   all screens becomes that rectangle's side (64-bit arithmetic, so that
//   no stored value overflows);
// - when the window's top strip (its first TitleGripRows rows, at least
//   TitleGripWidth pixels wide or the whole width) lies on one screen, the
//   position stays: a window may hang over an edge or span two screens;
// - otherwise the window moves onto the screen nearest to it (largest
//   overlap, else shortest distance, else the primary) and is shrunk to
//   that screen where it is larger.
// No screens at all leaves the rectangle as it is.
TWindowRect FitWindowRect(const TWindowRect& rect, const QList<QRect>& screens);

inline constexpr int TitleGripRows = 32;
inline constexpr int TitleGripWidth = 100;
