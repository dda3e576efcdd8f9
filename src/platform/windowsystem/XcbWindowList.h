#pragma once

#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>

namespace platform {

// The X server's top-level windows as a window manager lists them: _NET_CLIENT_LIST_STACKING on
// the root window, bottom first, and for each client the frame the window manager put it in (the
// child of the root that holds it), whose geometry is the window's outer rectangle. Without a
// window manager that keeps the list, the root's own children stand in stacking order already.
// Every request of one step goes out before the first answer is read, so the whole list costs a
// few round trips to the server, not a few per window.
class XcbWindowList
{
public:
    // The shown windows' outer rectangles in root coordinates, topmost first, without the windows
    // `own`. Nothing where no X server answers or it is Xwayland.
    static std::optional<QList<QRect>> outerRectangles(const QList<std::uint32_t> &own);
};

} // namespace platform
