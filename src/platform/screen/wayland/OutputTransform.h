#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>

namespace platform {

// Where the pixels that an output shows lie in a copy of its buffer. A compositor keeps an
// output's buffer as the device scans it out, so on a turned or mirrored output (wl_output's
// transform: 90, 180 and 270 degrees, each also flipped) the buffer holds the picture turned
// back: a screen copy gives that buffer, and each pixel the output shows at (x, y) is read from
// the buffer pixel that the transform puts there. A buffer stored bottom row first (the screen
// copy's y_invert flag) is read from its last row up.
class OutputTransform
{
public:
    // `transform` is a wl_output transform (0 to 7); `buffer` the copy's size in its own pixels.
    OutputTransform(std::int32_t transform, QSize buffer, bool yInverted);

    // The output's size as it shows its picture: the buffer's, turned where the transform turns.
    QSize shownSize() const { return m_shown; }
    // The buffer pixel shown at `shown` (inside shownSize()).
    QPoint bufferPixel(QPoint shown) const;
    // How far the buffer pixel moves for one step right along a shown row.
    QPoint stepAlongRow() const { return m_stepX; }
    // Whether a shown row is one buffer row read from left to right, as on an output neither
    // turned nor mirrored.
    bool rowsAsStored() const;

private:
    QSize m_shown;
    QPoint m_origin;
    QPoint m_stepX;
    QPoint m_stepY;
};

} // namespace platform
