#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// The least any program can do to show a frozen picture of the whole screen in a window of its
// own on this X server, timed like the program's Start -> overlay painted: from the first
// request until the screen shows the window's picture. Two ways:
//   - client side: one MIT-SHM read of the root into a segment that is already attached and
//     touched (warm), a full-screen window mapped, and one MIT-SHM put of the segment into it
//     once the server exposes it;
//   - server side: the root copied into a pixmap by the server (CopyArea), the pixmap made the
//     background of a full-screen window, and the window mapped; nothing crosses to the client.
// The picture shown is the desktop with one pixel inverted near the bottom-left corner, where
// the screen is watched: the desktop itself is also what the screen showed before, so only that
// pixel tells that the window's picture has arrived. The window asks the window manager for
// full screen as the program's overlay does.
class Floor
{
public:
    // A connection of its own, so that the benchmark's other requests do not queue before these.
    Floor();
    ~Floor();
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    bool isValid() const { return m_connection != nullptr && m_segmentAddress != nullptr; }

    std::optional<double> clientSide();
    std::optional<double> serverSide();

private:
    xcb_window_t makeWindow(xcb_pixmap_t background);
    void dropWindow(xcb_window_t window);
    // Waits until the watched pixel shows `wanted`; the time it was first seen.
    std::optional<double> waitForPixel(std::uint32_t wanted, double deadline);
    std::uint32_t watchedPixel();
    void sync();

    xcb_connection_t *m_connection = nullptr;
    const xcb_screen_t *m_screen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_watchX = 0;
    int m_watchY = 0;
    std::uint32_t m_segment = 0;
    void *m_segmentAddress = nullptr;
    std::size_t m_segmentBytes = 0;
    xcb_atom_t m_state = 0;
    xcb_atom_t m_fullScreen = 0;
};
