#pragma once

#include "platform/screen/CapturedOutput.h"

#include <QList>
#include <QRect>

class QScreen;

namespace platform {

// How many pixels of the desktop picture one pixel of a screen counts, where the screen's
// geometry `screen` is given in the window system's logical pixels and Qt draws it at
// `devicePixelRatio`. An X11 client under a Wayland compositor sees every output at its logical
// size with a ratio of 1, while the picture holds the output's device pixels: there the output
// read at the screen's place tells the ratio, its pixels over the screen's. Where no output was
// read at that place, the screen's own ratio holds.
double picturePixelsPerPixel(
    const QRect &screen, double devicePixelRatio, const QList<CapturedOutput> &captured);

// The same for one of Qt's screens, against the outputs the screen was last read from. On Qt's
// Wayland platform Qt's ratio is the output's scale already, and it is taken as it is.
double picturePixelsPerPixel(const QScreen *screen);

} // namespace platform
