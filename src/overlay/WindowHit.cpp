/*
 * Walks the windows front to back; the first one holding the point wins, so its cut always
 * contains that point.
 */
#include "overlay/WindowHit.h"

namespace overlay {

std::optional<QRect> WindowHit::at(
    const QList<QRect> &topmostFirst, QPoint point, const QRect &screen)
{
    if (!screen.contains(point))
        return std::nullopt;
    for (const QRect &window : topmostFirst) {
        if (window.contains(point))
            return window.intersected(screen);
    }
    return std::nullopt;
}

} // namespace overlay
