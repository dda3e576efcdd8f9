#pragma once

#include <QString>

#include <chrono>

// Watches Qt while it opens the display. When there is no display, or the one named does not
// answer, Qt reports it over several lines and then aborts, which leaves a core dump behind and
// tells a user at a terminal little; a server that accepts the connection and never answers
// makes it wait for ever. An instance first checks that an X11 display answers within a bound,
// then holds Qt's messages back; if the display cannot be opened the program says so in one
// line and ends with exit code 1. Once the display is open, release() passes the held messages
// on as they came.
class DisplayOpening
{
public:
    DisplayOpening();
    ~DisplayOpening();

    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    void release();

    // The one line printed when the display cannot be opened, for the display named in the
    // environment (DISPLAY, or WAYLAND_DISPLAY where only that is set).
    static QString failureLine();
    // Prints failureLine() to standard error and ends the program with failureExitCode.
    [[noreturn]] static void fail();

    static constexpr int failureExitCode = 1;
    // How long an X server may take to complete the connection: a live server on a loaded
    // machine answers within milliseconds, a remote one over a slow link within seconds.
    static constexpr std::chrono::seconds answerBound { 10 };

private:
    // True when Qt is going to open an X11 display.
    static bool opensX11();
};
