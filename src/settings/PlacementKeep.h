#pragma once

#include "settings/IWindowPlacement.h"

// The placement to save where the window system does not tell where a
// window stands (Wayland): the position stored before, with the window's
// present size and state, so that an X session later finds the window where
// it last saw it, in its new size. Sums are kept within 32 bits.
TWindowPlacement KeepStoredPosition(const TWindowPlacement& now, const TWindowRect& stored);
