/*
 * Opens one X connection, picks the screen that the display name selects, and answers single
 * questions about atoms, properties, windows and the server itself. Each query waits for its
 * replies and frees them before returning, so an answer holds only for that moment. A failed
 * request counts as nothing found. m_screen stays null when connecting fails; isXwayland checks
 * for that itself, while the other queries leave the check to the caller.
 */
#include "platform/windowsystem/XcbConnection.h"

#include <xcb/randr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

XcbConnection::XcbConnection()
{
    int screenNumber = 0;
    // The null name means $DISPLAY, and screenNumber receives the screen it asks for: ":0.1" gives
    // 1.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens)) {
        if (i == screenNumber) {
            // Points into the setup data that the connection owns, so it is valid only until the
            // disconnect.
            m_screen = screens.data;
            break;
        }
    }
}

XcbConnection::~XcbConnection()
{
    // xcb_connect always returns a connection object, even a failed one, and it must be freed.
    xcb_disconnect(m_connection);
}

const xcb_setup_t *XcbConnection::setup() const { return xcb_get_setup(m_connection); }

xcb_window_t XcbConnection::root() const
{
    return m_screen ? m_screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<xcb_atom_t> XcbConnection::existingAtom(const char *name) const
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        m_connection, /*only_if_exists=*/1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    // A name nobody has created is no error: the server replies with the atom None.
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    return atom;
}

std::optional<xcb_window_t> XcbConnection::windowProperty(
    xcb_window_t window, xcb_atom_t property) const
{
    // Reads without deleting, from offset 0, one 32-bit unit: at most the first window id.
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<xcb_window_t> value;
    // A missing property replies with type None, and one of another type comes without its value.
    // The length test catches a WINDOW property that is empty. A stored id of 0 still comes back
    // as a value.
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32
        && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t))) {
        xcb_window_t found = XCB_WINDOW_NONE;
        std::memcpy(&found, xcb_get_property_value(reply), sizeof found);
        value = found;
    }
    std::free(reply);
    return value;
}

bool XcbConnection::windowExists(xcb_window_t window) const
{
    if (window == XCB_WINDOW_NONE)
        return false;
    const xcb_get_window_attributes_cookie_t cookie
        = xcb_get_window_attributes(m_connection, window);
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *reply
        = xcb_get_window_attributes_reply(m_connection, cookie, &error);
    // An unknown id brings an error and no reply; free accepts whichever of the two is null.
    std::free(error);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

} // namespace platform

namespace platform {

bool XcbConnection::isXwayland() const
{
    if (!isValid())
        return false;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return false;
    xcb_randr_get_screen_resources_current_reply_t *resources
        = xcb_randr_get_screen_resources_current_reply(
            m_connection, xcb_randr_get_screen_resources_current(m_connection, root()), nullptr);
    if (!resources)
        return false;
    // This array lies inside resources, which must therefore outlive the loop.
    const xcb_randr_output_t *outputs = xcb_randr_get_screen_resources_current_outputs(resources);
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources);
    bool xwayland = false;
    for (int i = 0; i < count && !xwayland; ++i) {
        xcb_randr_get_output_info_reply_t *info = xcb_randr_get_output_info_reply(m_connection,
            xcb_randr_get_output_info(m_connection, outputs[i], resources->config_timestamp),
            nullptr);
        if (!info)
            continue;
        const char *name = reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info));
        const int length = xcb_randr_get_output_info_name_length(info);
        constexpr char prefix[] = "XWAYLAND";
        constexpr int prefixLength = sizeof prefix - 1;
        // The name has no terminating zero, so its length is tested first. The prefix counts 8
        // bytes: XWAYLAND0 has 9 and matches, while DP-1 has 4 and is never compared.
        xwayland = length >= prefixLength && std::memcmp(name, prefix, prefixLength) == 0;
        std::free(info);
    }
    std::free(resources);
    return xwayland;
}

} // namespace platform
