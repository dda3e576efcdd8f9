#include "overlay/RubberBand.h"

#include "forms/Units.h"

#include <cmath>
#include <cstdlib>

using forms::whole;

namespace overlay {

namespace {

    // The square a click leaves: from 18 pixels before the release point to 17 after it, which
    // the frame's layout makes 36 pixels each way.
    constexpr double clickBefore = 18;
    constexpr double clickAfter = 17;

    // One axis of a frame being drawn: the nearer corner value follows the pointer. Returns
    // whether corner 1 moved.
    bool followAxis(std::int32_t &corner1, std::int32_t &corner2, double pointer)
    {
        const double toCorner1 = std::abs(pointer - corner1);
        const double toCorner2 = std::abs(pointer - corner2);
        if (toCorner2 > toCorner1) {
            corner1 = whole(pointer);
            return true;
        }
        corner2 = whole(pointer);
        return false;
    }

    // One axis at the release of a new frame: the order and the minimum size. Returns the size
    // that the minimum leaves, which decides whether the release was a click.
    std::int64_t finishAxis(std::int32_t &corner1, std::int32_t &corner2, double pointer)
    {
        if (corner1 > corner2) {
            corner2 = corner1;
            corner1 = whole(std::floor(pointer));
        }
        std::int64_t size = std::llabs(std::int64_t(corner2) - corner1) + 1;
        if (size < 2) {
            size = 2;
            corner2 = held(std::int64_t(corner1) + 2);
        }
        return size;
    }

} // namespace

bool RubberBand::isInside(const Corners &corners, float x, float y)
{
    // Compared as double values: a float would lose the low bits of corners far off the screen.
    const double px = x;
    const double py = y;
    return corners.x1 < px && px < corners.x2 && corners.y1 < py && py < corners.y2;
}

Corners RubberBand::started(float x, float y)
{
    return { whole(x), whole(y), whole(double(x) + 1), whole(double(y) + 1) };
}

void RubberBand::follow(Corners &corners, forms::Geometry &frame, float x, float y)
{
    if (followAxis(corners.x1, corners.x2, x))
        frame.left = corners.x1;
    if (followAxis(corners.y1, corners.y2, y))
        frame.top = corners.y1;
    frame.width = distance(corners.x1, corners.x2);
    frame.height = distance(corners.y1, corners.y2);
}

void RubberBand::carry(forms::Geometry &frame, const Corners &corners, double dx, double dy)
{
    frame.left = corners.x1 + dx;
    frame.top = corners.y1 + dy;
}

void RubberBand::finish(Corners &corners, float x, float y)
{
    const std::int64_t width = finishAxis(corners.x1, corners.x2, x);
    const std::int64_t height = finishAxis(corners.y1, corners.y2, y);
    if (width == 2 && height == 2) {
        corners.x1 = whole(x - clickBefore);
        corners.x2 = whole(x + clickAfter);
        corners.y1 = whole(y - clickBefore);
        corners.y2 = whole(y + clickAfter);
    }
}

Corners RubberBand::moved(const Corners &corners, double dx, double dy)
{
    return { whole(corners.x1 + dx), whole(corners.y1 + dy), whole(corners.x2 + dx),
        whole(corners.y2 + dy) };
}

std::int32_t RubberBand::distance(std::int32_t from, std::int32_t to)
{
    return held(std::llabs(std::int64_t(to) - from));
}

} // namespace overlay
