#include "overlay/FramePlacement.h"

#include "forms/Units.h"

#include <cstdlib>

namespace overlay {

namespace {
    constexpr int handleOffset = 5;

    std::int32_t span(std::int32_t from, std::int32_t to)
    {
        return held(std::llabs(std::int64_t(to) - from) + 1);
    }

    QPoint handleAt(std::int32_t x, std::int32_t y)
    {
        return QPoint(held(std::int64_t(x) - handleOffset), held(std::int64_t(y) - handleOffset));
    }
} // namespace

FramePlacement FramePlacement::of(const Corners &corners, QSize handleSize)
{
    FramePlacement placement;
    placement.handles = { handleAt(corners.x1, corners.y1), handleAt(corners.x2, corners.y1),
        handleAt(corners.x2, corners.y2), handleAt(corners.x1, corners.y2) };
    placement.width = span(corners.x1, corners.x2);
    placement.height = span(corners.y1, corners.y2);
    placement.frameOrigin = QPoint(corners.x1, corners.y1);
    const QPoint handle2 = placement.handles[2];
    placement.readout = QPoint(held(std::int64_t(handle2.x()) + handleSize.width()),
        held(std::int64_t(handle2.y()) + handleSize.height()));
    placement.caption = sizeCaption(placement.width, placement.height);
    return placement;
}

QString sizeCaption(std::int32_t width, std::int32_t height)
{
    return forms::numberText(width) + QStringLiteral(" x") + forms::numberText(height)
        + QLatin1Char(' ');
}

} // namespace overlay
