#pragma once

#include <QRect>

#include <memory>

namespace forms {
class DesktopMarker;
}

// The countdown between marking a region and taking it from the live screen: the region's
// outline and the seconds left beside it on the desktop while the user works with the windows
// below (opens a menu, say), then both gone from the screen before the region is read. A press
// on the seconds cancels it. Where the window system cannot show them where they belong (Qt's
// Wayland platform), the countdown runs all the same, with nothing shown, and cannot be
// cancelled.
class Countdown
{
public:
    Countdown();
    ~Countdown();
    Countdown(const Countdown &) = delete;
    Countdown &operator=(const Countdown &) = delete;

    // Counts `seconds` down beside `region` (pixels of the desktop) and returns once the marker
    // has left the screen: true when the time ran out, false when the user cancelled.
    bool run(const QRect &region, int seconds);

    // The marker on the desktop, for the tests.
    const forms::DesktopMarker &marker() const { return *m_marker; }

private:
    void show(const QRect &region, int seconds);
    void waitUntilGone();

    std::unique_ptr<forms::DesktopMarker> m_marker;
    bool m_cancelled = false;
};
