#pragma once

#include "snap/Snap.h"

namespace overlay {

// Moving the selection from the keyboard: the arrow keys move the current corner by one pixel,
// Home, Page Up, Page Down and End diagonally as they sit on a numeric keypad; Shift (alone or
// with Ctrl) makes the step ten pixels; Ctrl or Alt move the opposite corner too, so the whole
// frame moves.
struct KeyMove
{
    // Whether the key is one of the move keys, Page Up (33) to Print Screen (44): each of them
    // lays the frame out again, also the four that move nothing.
    static bool isMoveKey(int keyCode);

    // Applies the key's move to the selection's corners for the current handle `currentNode`
    // (0 to 3; any other value moves nothing).
    static void apply(int keyCode, int shift, int currentNode, Snap &selection);
};

} // namespace overlay
