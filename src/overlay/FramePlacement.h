#pragma once

#include "snap/Snap.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

namespace overlay {

// Where the frame, the four corner handles and the size readout go for a selection, all in
// pixels of the desktop picture. Each 10 x 10 handle covers the pixels from 5 before to 4 after
// its corner point, and the readout's top-left corner is the bottom-right corner of handle 2.
struct FramePlacement
{
    // The handles' top-left corners, each 5 pixels up and left of the corner its handle stands
    // on (see HandleFields).
    std::array<QPoint, 4> handles;
    // The frame starts at corner 1 whatever the order of the corners, and covers the region that
    // a capture takes: the span between the corners on each axis.
    QPoint frameOrigin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QPoint readout;
    QString caption;

    static FramePlacement of(const Snap &selection, QSize handleSize);
};

// The readout's text: " 120 x 45 " for 120 by 45 pixels.
QString sizeCaption(std::int32_t width, std::int32_t height);

} // namespace overlay
