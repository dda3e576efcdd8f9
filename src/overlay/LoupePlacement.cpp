#include "overlay/LoupePlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace overlay {

namespace {

    // How far `point` lies from the span [low, high] along one axis.
    std::int64_t outside(std::int64_t point, std::int64_t low, std::int64_t high)
    {
        return point < low ? low - point : (point > high ? point - high : 0);
    }

    // The loupe's first pixel along one axis: after the point, else before it, else wherever
    // it stays between `low` and `high` (the output's first pixel and the one past its last).
    int along(int point, int length, int low, int high)
    {
        const std::int64_t after = std::int64_t(point) + LoupePlacement::gap;
        const std::int64_t before = std::int64_t(point) - LoupePlacement::gap - length + 1;
        const auto fits
            = [&](std::int64_t first) { return first >= low && first + length <= high; };
        if (fits(after))
            return int(after);
        if (fits(before))
            return int(before);
        return int(
            std::clamp<std::int64_t>(after, low, std::max<std::int64_t>(low, high - length)));
    }

} // namespace

QRect LoupePlacement::outputOf(QPoint point, const QList<QRect> &outputs)
{
    QRect nearest;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect &output : outputs) {
        const std::int64_t dx = outside(point.x(), output.left(), output.right());
        const std::int64_t dy = outside(point.y(), output.top(), output.bottom());
        // Summed, not squared: a corner far off the screen would overflow a square.
        const std::int64_t distance = dx + dy;
        if (distance < nearestDistance) {
            nearest = output;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QPoint LoupePlacement::of(QPoint point, QSize size, const QList<QRect> &outputs)
{
    if (outputs.isEmpty())
        return point + QPoint(gap, gap);
    const QRect output = outputOf(point, outputs);
    return QPoint(along(point.x(), size.width(), output.left(), output.left() + output.width()),
        along(point.y(), size.height(), output.top(), output.top() + output.height()));
}

} // namespace overlay
