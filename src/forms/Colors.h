#pragma once

#include <QColor>

namespace forms {

// A colour from its red, green and blue components, 0 to 255.
QColor RGB(int red, int green, int blue);

// The system colours the program names by index.
enum class SystemColor {
    WindowBackground = 5,
    WindowText = 8,
    HighlightText = 14,
    ButtonFace = 15,
};

// The current value of a system colour, from the application's palette.
QColor systemColor(SystemColor color);

} // namespace forms
