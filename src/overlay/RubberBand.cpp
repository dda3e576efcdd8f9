#include "overlay/RubberBand.h"

#include "forms/WholeNumbers.h"
#include "overlay/CornerValues.h"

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
    std::int32_t finishAxis(std::int32_t &corner1, std::int32_t &corner2, double pointer)
    {
        if (corner1 > corner2) {
            corner2 = corner1;
            corner1 = whole(std::floor(pointer));
        }
        const std::int32_t size = span(corner1, corner2);
        if (size >= 2)
            return size;
        corner2 = saturatedTo32Bits(std::int64_t(corner1) + 2);
        return 2;
    }

} // namespace

bool RubberBand::isInside(const Snap &selection, float x, float y)
{
    // Compared as double values: a float would lose the low bits of corners far off the screen.
    const double px = x;
    const double py = y;
    return selection.SelX1 < px && px < selection.SelX2 && selection.SelY1 < py
        && py < selection.SelY2;
}

void RubberBand::start(Snap &selection, float x, float y)
{
    selection.SelX1 = whole(x);
    selection.SelY1 = whole(y);
    selection.SelX2 = whole(double(x) + 1);
    selection.SelY2 = whole(double(y) + 1);
}

void RubberBand::follow(Snap &selection, forms::Geometry &frame, float x, float y)
{
    if (followAxis(selection.SelX1, selection.SelX2, x))
        frame.left = selection.SelX1;
    if (followAxis(selection.SelY1, selection.SelY2, y))
        frame.top = selection.SelY1;
    frame.width = distance(selection.SelX1, selection.SelX2);
    frame.height = distance(selection.SelY1, selection.SelY2);
}

void RubberBand::carry(forms::Geometry &frame, const Snap &selection, double dx, double dy)
{
    frame.left = selection.SelX1 + dx;
    frame.top = selection.SelY1 + dy;
}

void RubberBand::finish(Snap &selection, float x, float y)
{
    const std::int32_t width = finishAxis(selection.SelX1, selection.SelX2, x);
    const std::int32_t height = finishAxis(selection.SelY1, selection.SelY2, y);
    if (width == 2 && height == 2) {
        selection.SelX1 = whole(x - clickBefore);
        selection.SelX2 = whole(x + clickAfter);
        selection.SelY1 = whole(y - clickBefore);
        selection.SelY2 = whole(y + clickAfter);
    }
}

void RubberBand::move(Snap &selection, double dx, double dy)
{
    selection.SelX1 = whole(selection.SelX1 + dx);
    selection.SelY1 = whole(selection.SelY1 + dy);
    selection.SelX2 = whole(selection.SelX2 + dx);
    selection.SelY2 = whole(selection.SelY2 + dy);
}

} // namespace overlay
