#pragma once

#include <QColor>

// The colour that the invert-mode frame shows over a pixel of `colour`: every channel turned
// over, as the inverting raster operation does, and opaque.
inline QRgb inverted(QRgb colour)
{
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}
