/*
 * Opens a short X connection of its own, steps through the setup's screen list to the default
 * screen, reads its size and the screen-0 ICC property, then disconnects; EarlyScreenSize keeps
 * only the size.
 */
#include "platform/ui/EarlyScreen.h"

#include <xcb/xcb.h>

#include "platform/ui/XIccProperty.h"

TEarlyScreen ReadEarlyScreen()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    TEarlyScreen early;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Stepping screenNumber entries reaches the default screen; if the list runs out first,
        // early stays empty.
        for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
            xcb_screen_next(&it);
        if (it.rem > 0) {
            early.Size = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
            early.Profile = XIccProperty::Read(connection, it.data->root, XIccProperty::AtomOf(connection, 0));
        }
    }
    xcb_disconnect(connection);  // also frees a connection that failed
    return early;
}

QSize EarlyScreenSize()
{
    return ReadEarlyScreen().Size;
}
