#pragma once

#include <QImage>
#include <QString>

class frmFullScr;

// How the selection frame's line looks on the screen, read from what the picture's client area
// really paints: over a stretch of one row the line inverts every pixel ("solid"), every other
// pixel ("dotted") or none ("none"); anything else is "mixed".
class FrameLook
{
public:
    // The row `y` from `fromX` up to `toX` (not included), compared with the desktop pixels the
    // picture holds there.
    static QString row(const frmFullScr &overlay, const QImage &desktop, int y, int fromX, int toX);
};
