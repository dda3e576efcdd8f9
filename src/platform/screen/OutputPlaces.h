#pragma once

#include <QList>
#include <QRect>

namespace platform {

// Where each output of the desktop lies in the desktop picture, in the picture's pixels, for
// what has to stand wholly on one output, such as the overlay's loupe.
class OutputPlaces
{
public:
    // The outputs as the screen was last read where the screen source told them apart (Wayland);
    // elsewhere Qt's screens, at their logical places counted in the device pixels of the
    // output with the most of them per logical pixel, as the overlay's windows spread over them.
    static QList<QRect> inPicture();
};

} // namespace platform
