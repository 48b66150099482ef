/*
 * Paints the picture onto a screen-sized canvas and uploads it into a new root-depth pixmap over a
 * private X connection, in bands that fit one request. It then frees the pixmap an earlier setter
 * kept, makes the new one the root background, and records it in both root properties. The
 * connection's resources are retained, so the pixmap outlives the disconnect.
 */
#include "platform/ui/RootWallpaper.h"

#include <QPainter>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Disconnects on every return path of SetRootWallpaper, including the early error returns and a
// failed connect.
struct TConnection {
    xcb_connection_t* c;
    ~TConnection() { xcb_disconnect(c); }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The pixmap a previous setter left in the property, or none.
xcb_pixmap_t PixmapIn(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), free);
    // Only a 32-bit item of at least four bytes holds a pixmap id; anything else counts as none.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_NONE;
    return *static_cast<xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

QImage Canvas(const QImage& picture, QSize screen, bool tile)
{
    QImage canvas(screen, QImage::Format_RGB32);
    // Black fills whatever the picture leaves uncovered, such as the borders around a smaller
    // centred picture.
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    if (tile) {
        for (int y = 0; y < screen.height(); y += picture.height())
            for (int x = 0; x < screen.width(); x += picture.width())
                p.drawImage(x, y, picture);
    } else {
        // A picture larger than the screen gets negative offsets and is cropped evenly: a
        // 2000-wide picture on a 1920-wide screen starts at x = -40.
        p.drawImage((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2, picture);
    }
    return canvas;
}

} // namespace

bool SetRootWallpaper(const QImage& picture, bool tile, QString* error)
{
    int screenNumber = 0;
    TConnection conn{xcb_connect(nullptr, &screenNumber)};
    xcb_connection_t* c = conn.c;
    if (xcb_connection_has_error(c)) {
        *error = QStringLiteral("no X server");
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0 || picture.isNull()) {
        *error = QStringLiteral("no screen");
        return false;
    }
    const xcb_screen_t* screen = it.data;
    // The RGB32 scanlines are sent unchanged as Z-pixmap data, so only 24 and 32 bit roots are
    // accepted.
    if (screen->root_depth != 24 && screen->root_depth != 32) {
        *error = QStringLiteral("unsupported screen depth %1").arg(screen->root_depth);
        return false;
    }
    const QImage canvas = Canvas(picture.convertToFormat(QImage::Format_RGB32),
                                 QSize(screen->width_in_pixels, screen->height_in_pixels), tile);

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, uint16_t(canvas.width()), uint16_t(canvas.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // Rows in bands that fit one request.
    const uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - 64;
    const int rowBytes = int(canvas.bytesPerLine());
    // The maximum request length is counted in 4-byte units, and 64 bytes are left for the request
    // header. For example, 262143 units give 1048508 bytes, so 7680-byte rows (1920 × 4) go 136 to
    // a band. The floor of 1 keeps the loop moving when a single row is larger.
    const int band = std::max(1, int(maxBytes / uint32_t(rowBytes)));
    for (int y = 0; y < canvas.height(); y += band) {
        const int rows = std::min(band, canvas.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(canvas.width()), uint16_t(rows), 0,
                      int16_t(y), 0, screen->root_depth, uint32_t(rows * rowBytes), canvas.constScanLine(y));
    }
    xcb_free_gc(c, gc);

    // The pixmap a previous setter kept alive is freed, as xsetroot and
    // feh do, so repeated settings do not pile up in the server.
    const xcb_atom_t rootId = Atom(c, "_XROOTPMAP_ID");
    const xcb_atom_t esetrootId = Atom(c, "ESETROOT_PMAP_ID");
    const xcb_pixmap_t old = PixmapIn(c, screen->root, esetrootId);
    // The old pixmap is freed only when both properties name it, so a pixmap announced in just one
    // of them is left alone.
    if (old != XCB_NONE && old == PixmapIn(c, screen->root, rootId))
        xcb_kill_client(c, old);

    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    // Zero width and height clear the whole root, repainting it with the new background.
    xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
    for (xcb_atom_t property : {rootId, esetrootId})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    // Keeps the pixmap and this connection's other resources alive after the connection closes.
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // A checked request makes the call wait for the server, so the requests before it have been
    // processed by the time it returns; only its own error is reported.
    const xcb_void_cookie_t done = xcb_change_window_attributes_checked(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    if (xcb_generic_error_t* e = xcb_request_check(c, done)) {
        *error = QStringLiteral("X error %1").arg(e->error_code);
        free(e);
        return false;
    }
    return true;
}
