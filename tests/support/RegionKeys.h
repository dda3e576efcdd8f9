#pragma once

#include <QList>
#include <QPoint>

#include <Qt>

// One press of a key with the modifiers held down during it.
struct KeyStroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys that mark a region on the overlay, as a person would type them: Ctrl with the arrows
// carries the whole frame, the arrows alone move the current handle, and Shift makes a press a
// step of ten pixels. Each list walks the horizontal distance first, then the vertical one, in
// steps of ten while ten or more are left and single pixels after that.
class RegionKeys
{
public:
    static constexpr int bigStep = 10;

    // The presses that carry the whole frame by `distance` pixels.
    static QList<KeyStroke> moveFrame(QPoint distance);
    // The presses that move the current handle by `distance` pixels.
    static QList<KeyStroke> moveHandle(QPoint distance);

private:
    static QList<KeyStroke> walk(QPoint distance, Qt::KeyboardModifiers modifiers);
    static void walkAxis(QList<KeyStroke> &strokes, int distance, Qt::Key forward, Qt::Key back,
        Qt::KeyboardModifiers modifiers);
};
