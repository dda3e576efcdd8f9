#pragma once

#include "capture/DesktopClearance.h"
#include "capture/WindowTrail.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>

namespace forms {
class Form;
}
namespace platform {
class WindowWatch;
}

// The wait between minimising the main window and grabbing the desktop, until the desktop no
// longer shows the window (see DesktopClearance). It is made just before the window is
// minimised, reading what the screen then shows around it, and waits, letting events run,
// once the minimising has been asked for. Around the window the screen is read; beyond it the
// window system reports every place drawn on, and those that the window's trail reaches count
// as changes too (see WindowTrail). The same wait serves any other window of the program that
// has to be gone before the screen is read.
class ClearDesktopWait
{
public:
    // The longest wait, counted from the minimising.
    static constexpr int mostWaitMs = 600;

    // What the window system shows of a window that is about to leave the screen: whether it
    // is on the screen, its place with its frame and that of its own pixels (in pixels of the
    // desktop), and its native id; and how long to wait for it at most.
    struct Leaving
    {
        bool onScreen = false;
        QRect frame;
        QRect client;
        std::uintptr_t window = 0;
        int mostWaitMs = ClearDesktopWait::mostWaitMs;
    };

    explicit ClearDesktopWait(const forms::Form &window);
    explicit ClearDesktopWait(const Leaving &window);
    ~ClearDesktopWait();
    ClearDesktopWait(const ClearDesktopWait &) = delete;
    ClearDesktopWait &operator=(const ClearDesktopWait &) = delete;

    // Returns once the desktop is clear or the wait has reached its bound.
    DesktopClearance::Verdict wait();
    // True while the window manager still shows the window's frame: it is still taking the
    // window away (an animation, say), so there is time to wait in any case.
    bool frameStillShown() const;
    // True where the live screen could not be read around the window, before it went: the grab
    // after it would fail as well (platform::screenReadFailure() says why).
    bool screenUnreadable() const { return m_unreadable; }

private:
    bool look(DesktopClearance::Verdict &verdict);

    QElapsedTimer m_clock;
    // Empty where nothing needs watching: the window was not on a live screen.
    QRect m_area;
    bool m_unreadable = false;
    std::unique_ptr<platform::WindowWatch> m_watch;
    std::unique_ptr<DesktopClearance> m_clearance;
    std::unique_ptr<WindowTrail> m_trail;
    QImage m_now;
};
