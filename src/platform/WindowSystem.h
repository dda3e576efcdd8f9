#pragma once

namespace platform {

// True where minimising a window really takes it off the screen. On X11 that needs a running
// window manager (the root window's _NET_SUPPORTING_WM_CHECK names a live window); Qt's
// offscreen and minimal platforms have none; every other window system iconifies by itself.
bool windowManagerIconifies();

} // namespace platform
