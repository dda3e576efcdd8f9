/*
 * Prefers the rectangles recorded by the last screen read and works them out from Qt's screens
 * when there are none.
 */
#include "platform/screen/OutputPlaces.h"

#include "platform/screen/Desktop.h"
#include "platform/screen/PictureRatio.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

QList<QRect> OutputPlaces::inPicture()
{
    QList<QRect> places;
    for (const CapturedOutput &output : screenOutputs())
        places << output.pixels;
    // Without a QGuiApplication there are no screens to ask, so the list stays empty.
    if (!places.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return places;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect desktop;
    double ratio = 1;
    for (const QScreen *screen : screens) {
        desktop = desktop.united(screen->geometry());
        ratio = std::max(ratio, picturePixelsPerPixel(screen));
    }
    for (const QScreen *screen : screens) {
        const QRect logical = screen->geometry();
        const double own = picturePixelsPerPixel(screen);
        // Corners use the largest ratio, sizes the screen's own: at ratios 1 and 2, a 1920 wide
        // first screen keeps 1920 pixels while its right neighbour starts at 3840.
        const QPointF corner = QPointF(logical.topLeft() - desktop.topLeft()) * ratio;
        places << QRect(corner.toPoint(), (QSizeF(logical.size()) * own).toSize());
    }
    return places;
}

} // namespace platform
