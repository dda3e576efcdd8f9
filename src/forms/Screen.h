#pragma once

#include "forms/MousePointer.h"

namespace forms {

// The screen object: the screen-wide mouse pointer and the number of twips in one pixel.
class Screen
{
public:
    // 1440 divided by the display's logical dots per inch: 15 at 96 dots per inch.
    static double twipsPerPixelX();
    static double twipsPerPixelY();
    // Makes the ratio fixed, for tests of other displays; 0 goes back to the display's own.
    static void setTwipsPerPixel(double x, double y);

    // The pointer shown over every window of the program, whatever their own pointers are.
    static MousePointer mousePointer();
    static void setMousePointer(MousePointer pointer);
};

} // namespace forms
