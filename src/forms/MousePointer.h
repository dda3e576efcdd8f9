#pragma once

#include <QCursor>

#include <optional>

namespace forms {

// Mouse pointers, numbered as the forms' MousePointer property stores them.
enum class MousePointer {
    Default = 0,
    Cross = 2,
    SizeAll = 5,
    SizeNESW = 6,
    SizeNWSE = 8,
    Hourglass = 11,
};

// The Qt cursor shape for a pointer; none for Default, which leaves the cursor to the parent.
std::optional<Qt::CursorShape> cursorShape(MousePointer pointer);

} // namespace forms
