#pragma once

#include "forms/PropertyValues.h"

namespace forms {

// The fixed frame that a window's outer size includes, in twips. The program's size rules and
// layouts count with these outer sizes, so they must not depend on the window manager; the real
// decoration may differ, but the client area on screen is always exactly the modelled one.
struct FrameInsets
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }

    static FrameInsets of(FormBorder border);
};

} // namespace forms
