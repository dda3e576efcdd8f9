#pragma once

#include <QString>

#include <functional>

namespace forms {

// The application object: its title, yielding to pending events and ending the program.
class Application
{
public:
    // The title that message boxes without a title of their own carry.
    static QString title();
    static void setTitle(const QString &title);

    // Runs the events that are pending now, once, and returns.
    static void doEvents();
    // Keeps running events, waiting for new ones, until `done` holds or `timeoutMs` has passed.
    // Returns whether `done` held.
    static bool doEventsUntil(const std::function<bool()> &done, int timeoutMs);

    // Ends the program at once with exit code 0 (or the one set below): every event loop,
    // however deeply nested, ends with it and no window's unload handling runs.
    static void end();
    // The exit code that end() ends with, where ending early is not a success.
    static void setEndExitCode(int code);
    // Makes the requests to end that arrive as signals (SIGTERM from the session or `kill`,
    // SIGINT from Ctrl+C in a terminal, SIGHUP when the terminal goes) end the program the same
    // way as end(), between two events, so that a copied picture outlives them too.
    static void endOnSignals();
    // Replaces what end() does (tests record the request instead); an empty handler restores it.
    static void setEndHandler(std::function<void()> handler);
};

} // namespace forms
