#pragma once

// The X side of the monitor profiles (IccProfileAtoms): reading the property
// of one screen from the root window, over any xcb connection (the toolkit's,
// or a short one of the program's own before the toolkit connects).

#include <QByteArray>

#include <xcb/xcb.h>

namespace XIccProperty {

// The atom of the property for screen n; XCB_ATOM_NONE when the server
// cannot be asked.
xcb_atom_t AtomOf(xcb_connection_t* connection, int screen);

// The property's bytes; empty when it is missing, not of 8-bit items, or
// larger than IccProfileAtoms::MaxProfileBytes.
QByteArray Read(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom);

} // namespace XIccProperty
