#pragma once

#include <Qt>

namespace forms {

// The window flags of the marker's windows on the live desktop: windows the window manager
// leaves alone, so that they stand exactly where they are put, above the windows it manages,
// with no frame, task-bar entry or animation, and that never take the focus from the window the
// user works in.
Qt::WindowFlags markerWindowFlags();

} // namespace forms
