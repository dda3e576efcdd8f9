#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// Where each output of a Wayland desktop lies in the program's desktop picture, in device
// pixels. The compositor gives each output a place in its logical layout and a scale; the
// picture holds every output's own pixels, one for one, so the layout is counted in the device
// pixels of the largest scale and then moved so that the desktop starts at (0, 0).
class OutputLayout
{
public:
    struct Output
    {
        QPoint logicalPosition;
        QSize pixelSize;
        int scale = 1;
    };

    static QList<QRect> place(const QList<Output> &outputs);
};

} // namespace platform
