#include "overlay/HandleDrag.h"

#include "forms/Units.h"

#include <cstdlib>

using forms::whole;

namespace overlay {

namespace {

    // The pointer's position inside a handle is measured inside its one-pixel border, and the
    // corner a 10 x 10 handle stands on is its pixel (5, 5). A corner 1 value lands one pixel
    // before the pointer and a corner 2 value five pixels after it: six pixels further on.
    constexpr double corner2Reach = 6;

} // namespace

void HandleDrag::follow(int index, double left, double top, float x, float y, Corners &corners)
{
    const double corner1X = left + x;
    const double corner1Y = top + y;
    const double corner2X = left + x + corner2Reach;
    const double corner2Y = top + y + corner2Reach;
    switch (index) {
    case 0:
        corners.x1 = whole(corner1X);
        corners.y1 = whole(corner1Y);
        break;
    case 1:
        corners.x2 = whole(corner2X);
        corners.y1 = whole(corner1Y);
        break;
    case 2:
        corners.x2 = whole(corner2X);
        corners.y2 = whole(corner2Y);
        break;
    case 3:
        corners.x1 = whole(corner1X);
        corners.y2 = whole(corner2Y);
        break;
    default:
        break;
    }
}

std::int32_t HandleDrag::span(std::int32_t from, std::int32_t to)
{
    return held(std::llabs(std::int64_t(to) - from) + 1);
}

} // namespace overlay
