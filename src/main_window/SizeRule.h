#pragma once

#include "forms/PropertyValues.h"

namespace main_window {

// The sizes that the main window's resize rule keeps, in twips.
struct SizeRule
{
    // The size while no picture is held: only the Start button and the instruction fit.
    static constexpr double compactWidth = 2655;
    static constexpr double compactHeight = 1200;
    // The smallest size once a picture is held.
    static constexpr double minimumWidth = 2415;
    static constexpr double minimumHeight = 2550;
    // The picture frame keeps these margins to the client area's right and bottom edges.
    static constexpr double frameRightMargin = 150;
    static constexpr double frameBottomMargin = 75;

    struct Size
    {
        double width = 0;
        double height = 0;
        bool operator==(const Size &) const = default;
    };

    // The outer size the rule gives a window of `current` size; a minimised window is left alone.
    static Size windowSize(forms::WindowState state, bool hasPicture, Size current);
    // The picture frame's size for a client area, with the frame's top in client coordinates.
    static Size frameSize(Size client, double frameTop);
};

} // namespace main_window
