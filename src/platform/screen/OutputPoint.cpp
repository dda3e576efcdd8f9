/*
 * Maps a logical point to a device pixel by finding the output at the least distance, then adding
 * the point's scaled offset within that output to the output's scaled corner.
 */
#include "platform/screen/OutputPoint.h"

#include <QtMath>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

    // How far `point` lies outside `area`, squared; 0 inside it.
    double distanceSquared(QPointF point, const QRect &area)
    {
        // At most one of the two differences is positive; between the edges both are not, and 0.0
        // wins.
        const double dx
            = std::max({ area.left() - point.x(), 0.0, point.x() - (area.left() + area.width()) });
        const double dy
            = std::max({ area.top() - point.y(), 0.0, point.y() - (area.top() + area.height()) });
        return dx * dx + dy * dy;
    }

} // namespace

QPoint devicePointOf(QPointF logical, const QList<OutputArea> &outputs, double desktopRatio)
{
    if (outputs.isEmpty())
        return QPoint(qFloor(logical.x()), qFloor(logical.y()));
    QRect desktop;
    for (const OutputArea &output : outputs)
        desktop = desktop.united(output.logical);
    const OutputArea *on = &outputs.first();
    double nearest = std::numeric_limits<double>::max();
    for (const OutputArea &output : outputs) {
        const double distance = distanceSquared(logical, output.logical);
        if (distance < nearest) {
            nearest = distance;
            on = &output;
        }
    }
    // With a desktop ratio of 2, an output of ratio 1 at logical x 1920 starts at 3840, so x
    // 1930.5 gives 3850.5, floored to 3850.
    const QPointF corner = QPointF(on->logical.topLeft() - desktop.topLeft()) * desktopRatio;
    const QPointF device = corner + (logical - QPointF(on->logical.topLeft())) * on->ratio;
    return QPoint(qFloor(device.x()), qFloor(device.y()));
}

} // namespace platform
