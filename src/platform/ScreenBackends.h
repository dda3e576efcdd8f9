#pragma once

#include "platform/screen/ScreenSource.h"

#include <QString>

#include <memory>

namespace platform {

// The screen backend for the window system that Qt names `platform`, among those this build
// has: on Wayland (Qt's own Wayland platform, a Wayland display in the environment, or an X
// server that is Xwayland) the compositor's screen-copy protocol, then the desktop portal; on
// X11 our own connection to the server; elsewhere, and on an X server that cannot be reached,
// Qt's own grabbing.
std::unique_ptr<ScreenSource> screenBackendFor(const QString &platform);

// Lets the desktop functions read the screen with screenBackendFor() from now on. The program
// calls it once at start, and so does a test that reads the real screen through them.
void useScreenBackends();

} // namespace platform
