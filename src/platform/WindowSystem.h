#pragma once

#include <cstdint>

namespace platform {

// True where minimising a window really takes it off the screen. On X11 that needs a running
// window manager (the root window's _NET_SUPPORTING_WM_CHECK names a live window); Qt's
// offscreen and minimal platforms have none; every other window system iconifies by itself.
bool windowManagerIconifies();

// Asks the window manager to make the full-screen window `window` (a native id) span every
// monitor, not only the one it stands on (_NET_WM_FULLSCREEN_MONITORS): before the window is
// mapped as a property, after it as a request. Nothing happens with a single monitor or where
// the window system has no such request.
void fullScreenOnAllMonitors(std::uintptr_t window, bool mapped);

} // namespace platform
