#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class Program;
class ProgramFixture;

// What the overlay shows of the selection, read back for the checks of the mouse tests.
class OverlayState
{
public:
    // The region a capture would take: (SelX1, SelY1), SelWidth x SelHeight.
    static QRect selection(const Program &p);
    // Where the four handles and the readout stand, in pixels of the picture.
    static QList<QPoint> marks(const Program &p);
    // Where the layout puts them for the current corners.
    static QList<QPoint> laidOutMarks(const Program &p);
    // What a finished gesture must leave: no mouse flag set, a solid frame on the selection,
    // handles and readout on the corners and the cross over the picture. Empty when all holds,
    // otherwise what does not.
    static QString settled(const Program &p);
    // What a capture that took `region` must leave once the overlay has closed: the selection
    // is the region and the picture holds the desktop's pixels there; and, where the test read
    // it as the gesture ended, `settledState` (what settled() said then) is empty. Empty when
    // all holds, otherwise what does not.
    static QString took(
        const ProgramFixture &fixture, QRect region, const QString &settledState = QString());
};
