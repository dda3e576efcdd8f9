/*
 * Turns a distance into key presses one axis at a time: the public calls choose only the
 * modifiers, and walkAxis takes the arrow from the sign.
 */
#include "support/RegionKeys.h"

#include <cstdlib>

QList<KeyStroke> RegionKeys::moveFrame(QPoint distance)
{
    return walk(distance, Qt::ControlModifier);
}

QList<KeyStroke> RegionKeys::moveHandle(QPoint distance) { return walk(distance, Qt::NoModifier); }

QList<KeyStroke> RegionKeys::walk(QPoint distance, Qt::KeyboardModifiers modifiers)
{
    QList<KeyStroke> strokes;
    walkAxis(strokes, distance.x(), Qt::Key_Right, Qt::Key_Left, modifiers);
    walkAxis(strokes, distance.y(), Qt::Key_Down, Qt::Key_Up, modifiers);
    return strokes;
}

void RegionKeys::walkAxis(QList<KeyStroke> &strokes, int distance, Qt::Key forward, Qt::Key back,
    Qt::KeyboardModifiers modifiers)
{
    const Qt::Key key = distance >= 0 ? forward : back;
    int left = std::abs(distance);
    // A distance of -23 gives two Shift presses of `back`, then three plain ones; zero gives none.
    for (; left >= bigStep; left -= bigStep)
        strokes.append({ key, modifiers | Qt::ShiftModifier });
    for (; left > 0; --left)
        strokes.append({ key, modifiers });
}
