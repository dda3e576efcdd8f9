/*
 * Maps stored pointer values to Qt cursor shapes.
 */
#include "forms/MousePointer.h"

namespace forms {

std::optional<Qt::CursorShape> cursorShape(MousePointer pointer)
{
    switch (pointer) {
    case MousePointer::Default:
        return std::nullopt;
    case MousePointer::Cross:
        return Qt::CrossCursor;
    case MousePointer::SizeAll:
        return Qt::SizeAllCursor;
    // Qt names diagonals after the slashes: BDiag is "/", FDiag is "\".
    case MousePointer::SizeNESW:
        return Qt::SizeBDiagCursor;
    case MousePointer::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case MousePointer::Hourglass:
        return Qt::WaitCursor;
    }
    // Reached by a number without an enumerator, such as 1, which then acts like Default.
    return std::nullopt;
}

} // namespace forms
