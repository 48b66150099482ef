#pragma once

#include <QByteArray>
#include <QSize>

// What the X display's default screen is like, read over a short connection
// of its own before the toolkit has connected, so that work which depends on
// it (the start file's decode) can begin that much earlier.
struct TEarlyScreen {
    // The screen's size; empty when there is no X display or it cannot be
    // reached. With several monitors this is the whole desktop, which may
    // differ from the primary screen the toolkit reports later; callers
    // compare the two and fall back to the toolkit's value.
    QSize Size;
    // The ICC profile of screen 0 (the primary monitor, _ICC_PROFILE) as
    // the display announces it, unchecked; empty for none.
    QByteArray Profile;
};

TEarlyScreen ReadEarlyScreen();

// ReadEarlyScreen's size alone.
QSize EarlyScreenSize();
