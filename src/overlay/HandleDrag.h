#pragma once

#include "snap/Snap.h"

namespace overlay {

// The arithmetic of dragging one corner of the selection by its handle. The handle does not move
// while it is dragged, so its place and the pointer's position inside it give the pointer's place
// on the picture; the corner values it drags follow that place at once, whatever part of the
// handle was grabbed. Nothing is clamped or put in order.
struct HandleDrag
{
    // Sets the corner values that handle `index` drags (its own column and row, see
    // HandleFields) for the pointer at (x, y), measured inside the border of the handle whose
    // outer top-left corner stands at (left, top). Corner 1 values take the handle's place plus the
    // pointer's position, corner 2 values six pixels more; an index outside 0 to 3 drags nothing.
    static void follow(int index, double left, double top, float x, float y, Snap &selection);
};

} // namespace overlay
