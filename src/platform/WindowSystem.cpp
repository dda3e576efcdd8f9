#include "platform/WindowSystem.h"

#include <QGuiApplication>

#ifdef KESTROVA_HAVE_XCB
#include "platform/XcbConnection.h"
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
#endif

    bool xwaylandServer()
    {
#ifdef KESTROVA_HAVE_XCB
        return XcbConnection().isXwayland();
#else
        return false;
#endif
    }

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

bool eachOutputNeedsAWindow()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int repaintAfterHidingMs() { return onWayland() ? waylandRepaintMs : 0; }

} // namespace platform
