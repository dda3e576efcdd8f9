#include "overlay/HandleDrag.h"

#include "forms/WholeNumbers.h"
#include "overlay/HandleFields.h"

using forms::whole;

namespace overlay {

namespace {

    // The pointer's position inside a handle is measured inside its one-pixel border, and the
    // corner a 10 x 10 handle stands on is its pixel (5, 5). A corner 1 value lands one pixel
    // before the pointer and a corner 2 value five pixels after it: six pixels further on.
    constexpr double corner2Reach = 6;

} // namespace

void HandleDrag::follow(int index, double left, double top, float x, float y, Snap &selection)
{
    const HandleFields *handle = HandleFields::of(index);
    if (!handle)
        return;
    const double reachX = handle->x == &Snap::SelX2 ? corner2Reach : 0;
    const double reachY = handle->y == &Snap::SelY2 ? corner2Reach : 0;
    selection.*handle->x = whole(left + x + reachX);
    selection.*handle->y = whole(top + y + reachY);
}

} // namespace overlay
