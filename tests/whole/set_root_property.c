/* Sets a property of 8-bit items (type CARDINAL) on the root window of the
 * X display's default screen to the bytes of a file, as colour tools set a
 * monitor's _ICC_PROFILE; without a file the property is deleted.
 * Usage: set_root_property NAME [FILE] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

/* Reads the whole file into a growing heap buffer the caller frees; an empty file still gives a
   buffer with size 0, setting an empty property. */
static unsigned char* read_all(const char* path, size_t* size)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    unsigned char* bytes = NULL;
    size_t used = 0, room = 0, got;
    do {
        if (used == room) {
            /* Starts at 65536 bytes and doubles whenever full: 65536, 131072, 262144. */
            room = room ? room * 2 : 65536;
            unsigned char* more = realloc(bytes, room);
            if (!more) {
                free(bytes);
                fclose(file);
                return NULL;
            }
            bytes = more;
        }
        /* The loop stops on the first read that returns nothing. */
        got = fread(bytes + used, 1, room - used, file);
        used += got;
    } while (got > 0);
    fclose(file);
    *size = used;
    return bytes;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s NAME [FILE]\n", argv[0]);
        /* Usage errors exit with 2, every other failure with 1. */
        return 2;
    }
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "cannot reach the X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    /* Steps to the screen xcb_connect chose from the display name, stopping at the last screen if
       there are fewer. */
    for (int i = 0; it.rem > 0 && i < screen_number; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(argv[1]), argv[1]), NULL);
    if (!atom) {
        fprintf(stderr, "cannot name the property\n");
        return 1;
    }
    xcb_void_cookie_t cookie;
    unsigned char* bytes = NULL;
    if (argc == 3) {
        size_t size = 0;
        bytes = read_all(argv[2], &size);
        if (!bytes) {
            fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        /* Format 8 makes size a count of bytes; replace mode drops any earlier value. */
        cookie = xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, root, atom->atom,
                                             XCB_ATOM_CARDINAL, 8, (uint32_t)size, bytes);
    } else {
        cookie = xcb_delete_property_checked(connection, root, atom->atom);
    }
    /* The checked requests make this wait for the server, so a refusal is reported before exiting. */
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    free(bytes);
    free(atom);
    xcb_disconnect(connection);
    if (error) {
        fprintf(stderr, "the server refused the property: error %d\n", error->error_code);
        free(error);
        return 1;
    }
    return 0;
}
