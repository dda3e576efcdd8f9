/*
 * Builds the desktop from Qt's screens, asking for their placements afresh on each call, so a
 * changed screen layout is picked up without any stored state. A read visits each screen that the
 * area touches, grabs it whole and copies only the shared part into the target.
 */
#include "platform/screen/QtScreenSource.h"

#include "platform/screen/PixelCopy.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace platform {

struct QtScreenSource::Placement
{
    QScreen *screen = nullptr;
    QRect pixels;
};

QList<QtScreenSource::Placement> QtScreenSource::placements()
{
    QList<Placement> result;
    // QGuiApplication::screens() needs a running application; without one the desktop is empty and
    // nothing can be read.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return result;
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens()) {
        // Qt keeps a screen's corner in device pixels and scales only its size to logical
        // pixels, so the size alone is scaled back.
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect pixels(logical.topLeft(),
            QSize(int(std::lround(logical.width() * ratio)),
                int(std::lround(logical.height() * ratio))));
        result.append({ screen, pixels });
        desktop = desktop.united(pixels);
    }
    // The shift has to wait until all screens are united, since a later one may extend the desktop
    // to the left or upwards.
    for (Placement &placement : result)
        placement.pixels.translate(-desktop.topLeft());
    return result;
}

QRect QtScreenSource::geometry()
{
    QRect desktop;
    for (const Placement &placement : placements())
        desktop = desktop.united(placement.pixels);
    return desktop;
}

bool QtScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    if (area.isEmpty() || !target.rect().contains(QRect(at, area.size())) || target.depth() != 32)
        return false;
    bool readAny = false;
    // Parts of the area that no screen covers leave the target's pixels as they were, and one
    // successful grab is enough for the read to count.
    for (const Placement &placement : placements()) {
        const QRect part = placement.pixels.intersected(area);
        if (part.isEmpty())
            continue;
        QImage grab = placement.screen->grabWindow(0).toImage();
        if (grab.isNull())
            continue;
        // copyPixels moves raw bytes, so the formats must agree before it runs.
        grab.convertTo(target.format());
        // The grab may differ from the computed size by a rounding pixel; only what it holds
        // is copied.
        const QRect held = part.intersected(QRect(placement.pixels.topLeft(), grab.size()));
        if (held.isEmpty())
            continue;
        // For an area starting at x 1900 and a screen at 1920, the copy starts at column 0 of the
        // grab and lands 20 pixels right of the target position.
        const QPoint from = held.topLeft() - placement.pixels.topLeft();
        const QPoint to = at + (held.topLeft() - area.topLeft());
        copyPixels(grab, QRect(from, held.size()), target, to);
        readAny = true;
    }
    return readAny;
}

} // namespace platform
