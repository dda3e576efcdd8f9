#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

// Decides, from successive reads of the screen around the main window after it has been
// minimised, when the desktop no longer shows the window in any form. The window system's word
// that the window is unmapped or iconified is not enough: window managers animate the minimising
// after it, compositors fade the window out and paint its shadow after it, and some keep a
// minimised window mapped. So the area the window and its frame, title bar and shadow covered is
// read again and again, and the desktop counts as clear once
//   - the window system no longer shows the window itself: without a compositor its frame is
//     unmapped; with one, the window manager is not animating a frame it keeps mapped after
//     the window inside has gone (a window manager that keeps minimised windows mapped, and
//     composites them away, leaves frame and window mapped), and
//   - the window's own pixels have left the area: no more than half of the window's client area
//     still looks as it did (a compositor repaints a little later, a window manager may first
//     repaint the frame as the focus leaves and only then start an animation, and a window
//     beneath may take a moment to draw itself again), and
//   - neither the area nor the screen beyond it where the window may have been carried (see
//     WindowTrail) has changed for a while: longer than a frame, and longer than twice the
//     longest pause seen between two changes so far, so that an animation whose steps come a few
//     frames apart is not taken for finished between two of them.
// The wait has a bound; once it is reached the grab goes on with whatever the screen shows.
class DesktopClearance
{
public:
    struct Settings
    {
        // How long the area must stay unchanged at least.
        int settleMs = 17;
        // The same where the window stays mapped after minimising: the window manager is the
        // compositor and composites the window away itself, with frames that come irregularly
        // while it animates.
        int settleKeptMappedMs = 50;
        // The longest wait, counted from the minimising.
        int mostWaitMs = 600;
        // A compositor paints the screen: a change shows only once it has repainted.
        bool compositing = false;
    };

    enum class Verdict { Wait, Clear, GaveUp };

    // `withWindow` is the area as the screen showed it just before the window was minimised,
    // and `client` the place of the window's client area in it.
    DesktopClearance(QImage withWindow, const QRect &client, const Settings &settings);

    // What the window system says of the window at one look: whether its outermost frame, and
    // the window inside it, are mapped and viewable.
    struct Mapping
    {
        bool frame = false;
        bool window = false;
    };

    // One look at the screen: the area as it shows now, `elapsedMs` after the minimising, and
    // whether the screen beyond the area, where the window may have been carried, was drawn on
    // since the last look.
    Verdict look(const QImage &now, std::int64_t elapsedMs, Mapping mapping, bool drawnBeyond);

    // How long the area must stay unchanged now.
    std::int64_t settleMs() const;

private:
    bool stillShowsTheWindow(const QImage &now) const;

    QImage m_withWindow;
    QRect m_client;
    Settings m_settings;
    QImage m_last;
    bool m_seenChange = false;
    bool m_keptMapped = false;
    std::int64_t m_lastChange = 0;
    std::int64_t m_longestPause = 0;
};
