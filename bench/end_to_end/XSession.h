#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The benchmark's own connection to the X server: it watches windows being mapped on the root
// (SubstructureNotify), presses keys and buttons through XTEST as a user would, and reads single
// pixels of the screen. Times are taken where an event arrives or a pixel is first seen, with
// clock_ms::now().
class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isValid() const { return m_connection != nullptr; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // A top-level window as the root sees it being mapped, with the client's title found below
    // the window manager's frame.
    struct Mapped
    {
        xcb_window_t window = 0;
        std::string title;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        double at = 0;
    };
    // Waits until a top-level window that `wanted` accepts is mapped; empty at the deadline.
    std::optional<Mapped> waitForMap(
        const std::function<bool(const Mapped &)> &wanted, double deadline);
    // Waits until `window` (a top-level, as reported by waitForMap) is unmapped.
    bool waitForUnmap(xcb_window_t window, double deadline);
    // Drops the events that have arrived so far.
    void drainEvents();
    // From now on, the first time `window` (a top-level) is unmapped is noted while events are
    // read, whatever is being waited for then; a new call forgets the time noted before.
    void watchUnmap(xcb_window_t window);
    // When the watched window was unmapped, if it has been since watchUnmap().
    std::optional<double> unmappedAt() const { return m_unmappedAt; }

    // The screen's pixel as the server stores it, 0xRRGGBB for a 24-bit TrueColor screen.
    std::uint32_t pixel(int x, int y);
    // Polls until `ready` holds; the time of the first read that saw it, or empty.
    std::optional<double> waitUntil(const std::function<bool()> &ready, double deadline);
    // The whole screen read with one core GetImage, as 0xRRGGBB values, row by row.
    std::vector<std::uint32_t> screen();
    // How long reading the whole screen with core GetImage takes, in bands of 4 MB into one
    // fresh picture as the program reads it, from the first request to the last band copied;
    // empty if it fails.
    std::optional<double> timeScreenRead();

    // Puts a picture on the root window whose neighbouring pixels all differ, for screens larger
    // than the tests' pattern covers; false if the server refused it.
    bool paintDesktop();

    // The position on the screen of a window's (0, 0).
    std::optional<std::pair<int, int>> origin(xcb_window_t window);
    // The client window below a frame that has the given title, or 0.
    xcb_window_t clientWithTitle(xcb_window_t top, const std::string &title);

    void moveTo(int x, int y);
    void button(int number, bool press);
    void click(int number = 1);
    void key(std::uint32_t keysym, bool press);
    void tap(std::uint32_t keysym);
    void sync();

private:
    // A full-screen window of the desktop type whose background is `pixmap`.
    void showDesktopWindow(xcb_pixmap_t pixmap);
    std::string titleOf(xcb_window_t window);
    std::string findTitle(xcb_window_t window, int depth);
    std::optional<Mapped> describe(xcb_window_t window, double at);
    std::uint8_t keycodeFor(std::uint32_t keysym);
    // Notes what every event read says about the watched window.
    void noteEvent(const xcb_generic_event_t *event, double at);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_width = 0;
    int m_height = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_utf8 = 0;
    xcb_window_t m_watched = 0;
    std::optional<double> m_unmappedAt;
};
