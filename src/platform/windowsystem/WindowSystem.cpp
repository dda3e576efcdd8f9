#include "platform/windowsystem/WindowSystem.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>

#ifdef KESTROVA_HAVE_XCB
#include "platform/windowsystem/XcbConnection.h"

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

#ifdef KESTROVA_HAVE_XCB
    bool x11WindowManagerRuns()
    {
        // Asked anew each time: a window manager may start or stop while the program runs, and
        // a crashed one leaves its check property behind, naming a window that no longer exists.
        const XcbConnection connection;
        if (!connection.isValid())
            return false;
        const std::optional<xcb_atom_t> check = connection.existingAtom("_NET_SUPPORTING_WM_CHECK");
        if (!check)
            return false;
        const std::optional<xcb_window_t> window
            = connection.windowProperty(connection.root(), *check);
        return window && connection.windowExists(*window);
    }

    // The monitors at the desktop's top, bottom, left and right edges, as indexes into the
    // window system's list of monitors; empty with a single monitor.
    std::optional<std::array<std::uint32_t, 4>> edgeMonitors()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() < 2)
            return std::nullopt;
        std::array<std::uint32_t, 4> edges {};
        std::array<QRect, 4> best;
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QRect area = screens[i]->geometry();
            const auto index = static_cast<std::uint32_t>(i);
            if (i == 0 || area.top() < best[0].top()) {
                best[0] = area;
                edges[0] = index;
            }
            if (i == 0 || area.bottom() > best[1].bottom()) {
                best[1] = area;
                edges[1] = index;
            }
            if (i == 0 || area.left() < best[2].left()) {
                best[2] = area;
                edges[2] = index;
            }
            if (i == 0 || area.right() > best[3].right()) {
                best[3] = area;
                edges[3] = index;
            }
        }
        return edges;
    }

    // The atom of `name`, made where no client has made it yet.
    std::optional<xcb_atom_t> atomNamed(const XcbConnection &connection, const char *name)
    {
        xcb_connection_t *c = connection.get();
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        if (!atom)
            return std::nullopt;
        const xcb_atom_t made = atom->atom;
        std::free(atom);
        return made;
    }

#endif

    bool xwaylandServer()
    {
#ifdef KESTROVA_HAVE_XCB
        return XcbConnection().isXwayland();
#else
        return false;
#endif
    }

    bool x11Client() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    bool onWayland()
    {
        const QString platform = QGuiApplication::platformName();
        return platform.startsWith(QLatin1String("wayland"))
            || (platform == QLatin1String("xcb") && xwaylandServer());
    }

    // Measured on sway 1.7: right after hiding, 8 of 8 screen copies still showed the window;
    // from 50 ms on none did. Twice that leaves room for a loaded machine.
    constexpr int waylandRepaintMs = 100;

} // namespace

void fullScreenOnAllMonitors(std::uintptr_t window, bool mapped)
{
#ifdef KESTROVA_HAVE_XCB
    if (window == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto edges = edgeMonitors();
    if (!edges)
        return;
    const XcbConnection connection;
    if (!connection.isValid())
        return;
    xcb_connection_t *c = connection.get();
    const std::optional<xcb_atom_t> fullScreenMonitors
        = atomNamed(connection, "_NET_WM_FULLSCREEN_MONITORS");
    if (!fullScreenMonitors)
        return;
    const xcb_atom_t property = *fullScreenMonitors;
    const auto target = static_cast<xcb_window_t>(window);
    if (!mapped) {
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, target, property, XCB_ATOM_CARDINAL, 32, 4, edges->data());
    } else {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = property;
        for (std::size_t i = 0; i < edges->size(); ++i)
            message.data.data32[i] = (*edges)[i];
        // Source indication: a normal application.
        message.data.data32[4] = 1;
        xcb_send_event(c, 0, connection.root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char *>(&message));
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#else
    Q_UNUSED(window);
    Q_UNUSED(mapped);
#endif
}

void stayOutOfTaskbars(std::uintptr_t window)
{
#ifdef KESTROVA_HAVE_XCB
    if (window == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const XcbConnection connection;
    if (!connection.isValid())
        return;
    xcb_connection_t *c = connection.get();
    const std::optional<xcb_atom_t> state = atomNamed(connection, "_NET_WM_STATE");
    const std::optional<xcb_atom_t> skipAtom = atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (!state || !skipAtom)
        return;
    const xcb_atom_t skip = *skipAtom;
    const auto target = static_cast<xcb_window_t>(window);
    xcb_get_property_reply_t *held = xcb_get_property_reply(
        c, xcb_get_property(c, 0, target, *state, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool present = false;
    if (held && held->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(held));
        present = std::find(atoms, atoms + held->value_len, skip) != atoms + held->value_len;
    }
    std::free(held);
    if (!present)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, target, *state, XCB_ATOM_ATOM, 32, 1, &skip);
    // A round trip, so that the state is there before the toolkit maps the window on its own
    // connection.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#else
    Q_UNUSED(window);
#endif
}

void castNoShadow(std::uintptr_t window)
{
#ifdef KESTROVA_HAVE_XCB
    if (window == 0 || !x11Client())
        return;
    const XcbConnection connection;
    if (!connection.isValid())
        return;
    const std::optional<xcb_atom_t> shadow = atomNamed(connection, "_COMPTON_SHADOW");
    if (!shadow)
        return;
    const std::uint32_t none = 0;
    xcb_connection_t *c = connection.get();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), *shadow,
        XCB_ATOM_CARDINAL, 32, 1, &none);
    // Set before the window is mapped, where the compositor first reads it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#else
    Q_UNUSED(window);
#endif
}

bool windowsStandWherePut()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowManagerIconifies()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    if (onWayland())
        return false;
    if (platform == QLatin1String("xcb")) {
#ifdef KESTROVA_HAVE_XCB
        return x11WindowManagerRuns();
#else
        // Built without libxcb the question cannot be asked; a desktop session almost always
        // has a window manager.
        return true;
#endif
    }
    return true;
}

bool eachOutputNeedsAWindow() { return onWayland(); }

int repaintAfterHidingMs() { return onWayland() ? waylandRepaintMs : 0; }

bool windowOpacityIsHonoured() { return x11Client(); }

bool partWindowOnEveryOutput() { return x11Client(); }

bool keyboardFollowsThePointer() { return x11Client(); }

bool pointerFollowsServerStacking() { return x11Client(); }

bool screensHideOutputScale() { return x11Client(); }

} // namespace platform
