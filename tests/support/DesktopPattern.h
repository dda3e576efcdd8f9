#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// The known desktop picture: end-to-end runs put it on the root window, the widget tests and the
// benchmarks install it in place of the screen. Every pixel of a screen up to 4096 x 4096 has a
// colour of its own, so any pixel of a captured picture tells exactly which desktop pixel it
// shows: red and green are the low eight bits of x and y, blue holds which 256 x 256 tile the
// pixel lies in.
class DesktopPattern
{
public:
    // Beyond this side length colours repeat.
    static constexpr int maxSide = 4096;

    static constexpr QRgb at(int x, int y)
    {
        return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
    }

    // The desktop pixel a pattern colour belongs to; the inverse of at() for every pixel
    // inside maxSide x maxSide. Failure messages use it to say where a wrong pixel came from.
    static constexpr QPoint locate(QRgb colour)
    {
        const int blue = qBlue(colour);
        return QPoint((blue / 16) * 256 + qRed(colour), (blue % 16) * 256 + qGreen(colour));
    }

    // The pattern from (0, 0) on, in QImage::Format_RGB32.
    static QImage image(QSize size);
};
