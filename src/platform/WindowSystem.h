#pragma once

#include <cstdint>

namespace platform {

// True where minimising a window really takes it off the screen. On X11 that needs a running
// window manager (the root window's _NET_SUPPORTING_WM_CHECK names a live window); Qt's
// offscreen and minimal platforms have none; every other window system iconifies by itself.
// Wayland compositors may ignore a request to minimise (sway does, also for X11 clients under
// Xwayland), and nothing tells the program whether one was honoured: there minimising hides.
bool windowManagerIconifies();

// How long a compositor may still show a window after it has been hidden: it repaints the
// desktop without the window at its next frame, which the program cannot watch for on another
// client's connection. Zero where hiding takes effect before the window system answers.
int repaintAfterHidingMs();

// True where a full-screen window fills one output only, so that a window meant to cover the
// whole desktop needs one window per output: Qt's Wayland platform, and an X11 client under
// Xwayland.
bool eachOutputNeedsAWindow();

// Asks the window manager to make the full-screen window `window` (a native id) span every
// monitor, not only the one it stands on (_NET_WM_FULLSCREEN_MONITORS): before the window is
// mapped as a property, after it as a request. Nothing happens with a single monitor or where
// the window system has no such request.
void fullScreenOnAllMonitors(std::uintptr_t window, bool mapped);

} // namespace platform
