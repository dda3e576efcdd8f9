#pragma once

#include "forms/PropertyValues.h"
#include "snap/Snap.h"

namespace overlay {

// The arithmetic of marking with the mouse on the desktop picture, step by step as the press,
// the motions and the release need it. A press strictly inside the frame picks the whole frame
// up; any other press starts a new frame at the pointer, whose nearer edges then follow the
// pointer. Nothing here is clamped to the screen: corners may go negative or beyond it.
//
// All positions are pixels of the picture. Pointer positions arrive as floating-point values;
// corners are whole pixels, rounded to the nearest with halves to even, except where a step says
// that it rounds down.
struct RubberBand
{
    // Whether a press at (x, y) picks the whole frame up: strictly between corner 1 and corner 2
    // on both axes. A press on the frame's line starts a new frame, and so does every press while
    // the corners are crossed or share a column or row.
    static bool isInside(const Snap &selection, float x, float y);

    // Starts a new frame at a press at (x, y): corner 1 at the pointer, corner 2 one pixel
    // beyond it.
    static void start(Snap &selection, float x, float y);

    // One motion while a new frame is drawn. On each axis the corner nearer the pointer moves to
    // it, corner 2 on a tie, so that a big jump towards the middle of a wide frame moves the
    // nearer edge and not always the same one. The frame's left and top follow corner 1 when it
    // moves; its width and height become the plain distances between the corners, one pixel less
    // than the frame the release leaves.
    static void follow(Snap &selection, forms::Geometry &frame, float x, float y);

    // The frame's place while the whole frame is carried by (dx, dy) from where it was picked
    // up: corner 1 moved by the pointer's way, the size unchanged. The corners themselves move
    // only at the release.
    static void carry(forms::Geometry &frame, const Snap &selection, double dx, double dy);

    // The release of a new frame at (x, y). On each axis, corners that keys crossed during the
    // draw are put back in order with corner 1 at the pointer (rounded down), and corners that
    // keys left on the same column or row are set two apart. A frame that then spans two by two
    // pixels - a click, or a drag of a single pixel - becomes the 36 x 36 square around the
    // release point.
    static void finish(Snap &selection, float x, float y);

    // Moves the corners by (dx, dy), as the release of a carried frame leaves them.
    static void move(Snap &selection, double dx, double dy);
};

} // namespace overlay
