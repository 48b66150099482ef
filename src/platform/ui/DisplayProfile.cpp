#include "platform/ui/DisplayProfile.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include <xcb/xcb.h>

#include "platform/ui/XIccProperty.h"

namespace {

xcb_connection_t* X(void* connection)
{
    return static_cast<xcb_connection_t*>(connection);
}

// The root window of the display's default screen, as DISPLAY names it.
xcb_window_t DefaultRoot(xcb_connection_t* connection)
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < screen; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Adds property changes to the events this client takes from the root
// window, keeping those the toolkit selected: the mask belongs to the
// connection, which Qt shares with us.
void WatchProperties(xcb_connection_t* connection, xcb_window_t root)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace

TDisplayProfile::TDisplayProfile()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    Root = DefaultRoot(connection);
    if (Root == XCB_WINDOW_NONE)
        return;
    Connection = connection;
    WatchProperties(connection, Root);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Screens come and go with monitors: the places in the list move.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { Reread(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { Reread(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { Reread(); });
    Screen = ScreenNumber();
    Atom = XIccProperty::AtomOf(connection, Screen);
    Bytes = XIccProperty::Read(connection, Root, Atom);
}

TDisplayProfile::~TDisplayProfile()
{
    if (Connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TDisplayProfile::Follow(QWindow* window)
{
    if (!Connection || !window || window == Window)
        return;
    if (Window)
        disconnect(Window, nullptr, this, nullptr);
    Window = window;
    connect(window, &QWindow::screenChanged, this, [this] { Reread(); });
    Reread();
}

int TDisplayProfile::ScreenNumber() const
{
    const QScreen* screen = Window ? Window->screen() : QGuiApplication::primaryScreen();
    return std::max(0, int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen))));
}

void TDisplayProfile::Reread()
{
    if (!Connection)
        return;
    const int screen = ScreenNumber();
    if (screen != Screen) {
        Screen = screen;
        Atom = XIccProperty::AtomOf(X(Connection), Screen);
    }
    QByteArray bytes = XIccProperty::Read(X(Connection), Root, Atom);
    if (bytes == Bytes)
        return;
    Bytes = std::move(bytes);
    if (OnChanged)
        OnChanged();
}

bool TDisplayProfile::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    // Read after the event is handled: what follows a change (decoding
    // again) does not belong inside the toolkit's event dispatch.
    if (change->window == Root && change->atom == Atom)
        QMetaObject::invokeMethod(this, [this] { Reread(); }, Qt::QueuedConnection);
    return false;  // the toolkit sees every event as before
}
