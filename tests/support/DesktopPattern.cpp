/*
 * Fills the picture through scanLine(), which works because a Format_RGB32 pixel has the layout of
 * a QRgb.
 */
#include "support/DesktopPattern.h"

QImage DesktopPattern::image(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = at(x, y);
    }
    return picture;
}
