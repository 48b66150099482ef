/*
 * Reads one screen's ICC profile from an X server over a given xcb connection. AtomOf interns the
 * screen's property name, and its atom is passed to Read, which fetches that property from a root
 * window. Read treats XCB_ATOM_NONE as no profile, so a failed AtomOf simply yields an empty
 * profile.
 */
#include "platform/ui/XIccProperty.h"

#include <cstdlib>
#include <memory>

#include "platform/IccProfileAtoms.h"
#include "platform/PlatformLog.h"

namespace {

// The caller must free each xcb reply with free(); this alias frees the reply when it leaves
// scope, on every return path.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

namespace XIccProperty {

xcb_atom_t AtomOf(xcb_connection_t* connection, int screen)
{
    const QByteArray name = IccProfileAtoms::NameOf(screen);
    // only_if_exists is 0, so the server creates the atom if it is absent; a failed request gives
    // a null reply and so XCB_ATOM_NONE.
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray Read(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return {};
    // The length is counted in 32-bit units; one more byte than allowed
    // tells a profile that is too large.
    const uint32_t units = uint32_t(IccProfileAtoms::MaxProfileBytes / 4) + 1;
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
                               nullptr),
        &std::free);
    // A reply whose type is NONE means the root window has no such property.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    const int length = xcb_get_property_value_length(reply.get());
    // A nonzero bytes_after means the property held more than the units asked for, one more byte
    // than the limit allows, so the profile is too large.
    if (reply->format != 8 || reply->bytes_after != 0 || length > IccProfileAtoms::MaxProfileBytes) {
        qCWarning(lcPlatform) << "the display's ICC profile property is not a profile of at most"
                              << IccProfileAtoms::MaxProfileBytes << "bytes; format" << reply->format;
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

} // namespace XIccProperty
