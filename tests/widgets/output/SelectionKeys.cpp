#include "SelectionKeys.h"

#include "ProgramFixture.h"

#include <QtTest>

#include <cstdlib>

namespace {

constexpr int bottomRightHandle = 2;
constexpr int handleCount = 4;
constexpr int bigStep = 10;

} // namespace

void SelectionKeys::select(ProgramFixture &fixture, const QRect &region)
{
    const Snap &snap = fixture.program->snap;
    walk(fixture, region.left() - snap.SelX1, Qt::Key_Right, Qt::Key_Left, Qt::ControlModifier);
    walk(fixture, region.top() - snap.SelY1, Qt::Key_Down, Qt::Key_Up, Qt::ControlModifier);
    for (int tabs = 0; fixture.program->overlay.CurNode != bottomRightHandle && tabs < handleCount;
         ++tabs)
        fixture.key(Qt::Key_Tab);
    QCOMPARE(fixture.program->overlay.CurNode, bottomRightHandle);
    walk(fixture, region.right() - snap.SelX2, Qt::Key_Right, Qt::Key_Left, Qt::NoModifier);
    walk(fixture, region.bottom() - snap.SelY2, Qt::Key_Down, Qt::Key_Up, Qt::NoModifier);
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

void SelectionKeys::walk(ProgramFixture &fixture, int distance, Qt::Key forward, Qt::Key back,
    Qt::KeyboardModifiers modifiers)
{
    const Qt::Key key = distance >= 0 ? forward : back;
    int left = std::abs(distance);
    for (; left >= bigStep; left -= bigStep)
        fixture.key(key, modifiers | Qt::ShiftModifier);
    for (; left > 0; --left)
        fixture.key(key, modifiers);
}
