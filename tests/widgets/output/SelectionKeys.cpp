/*
 * Turns a wanted rectangle into key strokes measured from where the frame stands now, sends them
 * through the fixture and checks the corners reached.
 */
#include "SelectionKeys.h"

#include "ProgramFixture.h"
#include "support/RegionKeys.h"

#include <QtTest>

namespace {

constexpr int bottomRightHandle = 2;
constexpr int handleCount = 4;

} // namespace

void SelectionKeys::select(ProgramFixture &fixture, const QRect &region)
{
    const Snap &snap = fixture.program->snap;
    press(fixture, RegionKeys::moveFrame(region.topLeft() - QPoint(snap.SelX1, snap.SelY1)));
    // At most four tabs are sent, so an overlay that never reaches the wanted handle fails the
    // check below instead of looping forever.
    for (int tabs = 0; fixture.program->overlay.CurNode != bottomRightHandle && tabs < handleCount;
         ++tabs)
        fixture.key(Qt::Key_Tab);
    QCOMPARE(fixture.program->overlay.CurNode, bottomRightHandle);
    // snap is a reference, so these corners already include the move made above.
    press(fixture, RegionKeys::moveHandle(region.bottomRight() - QPoint(snap.SelX2, snap.SelY2)));
    QCOMPARE(QRect(QPoint(snap.SelX1, snap.SelY1), QPoint(snap.SelX2, snap.SelY2)), region);
}

bool SelectionKeys::take(ProgramFixture &fixture, const QRect &region)
{
    const bool ran = fixture.capture([&] {
        select(fixture, region);
        fixture.key(Qt::Key_Return);
    });
    return ran && fixture.program->snap.CaptureAccepted == Snap::True
        && fixture.program->main.picS.picture().size() == region.size();
}

void SelectionKeys::press(ProgramFixture &fixture, const QList<KeyStroke> &strokes)
{
    for (const KeyStroke &stroke : strokes)
        fixture.key(stroke.key, stroke.modifiers);
}
