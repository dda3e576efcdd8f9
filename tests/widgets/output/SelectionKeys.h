#pragma once

#include <QList>
#include <QRect>

class ProgramFixture;
struct KeyStroke;

// Marks a region on the overlay from the keyboard, as a person would: Ctrl with the arrows moves
// the whole frame until its top-left corner is in place, then the bottom-right handle moves
// until the frame has the region's size. Shift makes each press a step of ten pixels.
class SelectionKeys
{
public:
    // Call while the overlay is shown; Return still has to be pressed.
    static void select(ProgramFixture &fixture, const QRect &region);
    // A whole capture of the region: Start, the keys, Return. Returns whether it was taken.
    static bool take(ProgramFixture &fixture, const QRect &region);

private:
    static void press(ProgramFixture &fixture, const QList<KeyStroke> &strokes);
};
