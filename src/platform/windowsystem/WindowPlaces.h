#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace platform {

// The windows on the screen as the window system places them, for picking one on the overlay:
// the outer rectangle of each, the window manager's frame included, in desktop pixels, topmost
// first. The program's own windows are not among them, nor windows that are not shown
// (minimised ones, those on other workspaces).
class WindowPlaces
{
public:
    // Asks the window system now. Nothing where it gives no window places: on Wayland, where a
    // client learns nothing of the other clients' windows, and under Xwayland, whose X server
    // knows only the windows of X11 clients and would leave every Wayland window out.
    static std::optional<QList<QRect>> take();

    // For tests: what take() answers from now on, until uninstall().
    static void install(const std::optional<QList<QRect>> &places);
    static void uninstall();
};

} // namespace platform
