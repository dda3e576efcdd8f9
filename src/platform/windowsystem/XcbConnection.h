#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace platform {

// A private connection to the X server named by $DISPLAY. The platform layer talks to the server
// on its own connection so that its requests and errors never mix with Qt's.
class XcbConnection
{
public:
    XcbConnection();
    ~XcbConnection();
    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    // False when no server answered; nothing else may then be asked.
    bool isValid() const { return m_screen != nullptr; }

    xcb_connection_t *get() const { return m_connection; }
    const xcb_setup_t *setup() const;
    xcb_screen_t *screen() const { return m_screen; }
    xcb_window_t root() const;

    // The atom of `name` if some client has already created it; an atom nobody created cannot
    // be set on any window, so the caller needs no new one.
    std::optional<xcb_atom_t> existingAtom(const char *name) const;
    // The first value of a WINDOW property, if `window` has one.
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const;
    // True while the server still knows `window`.
    bool windowExists(xcb_window_t window) const;
    // True when the server is Xwayland: an X server inside a Wayland session, whose root window
    // holds none of the desktop's pixels. Its RandR outputs are named XWAYLAND0, XWAYLAND1, ...
    bool isXwayland() const;

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
};

} // namespace platform
