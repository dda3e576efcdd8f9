#include "overlay/CornerValues.h"
#include "overlay/FramePlacement.h"
#include "overlay/HandleDrag.h"

#include <QPointF>
#include <QTest>

#include <algorithm>
#include <limits>

using overlay::HandleDrag;

Q_DECLARE_METATYPE(Snap)

namespace {

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr QSize handleSize(10, 10);

} // namespace

class HandleDragTest : public QObject
{
    Q_OBJECT

private slots:
    void motion_data();
    void motion();
    void cornerTwoDraggedDownAndRight();
};

void HandleDragTest::motion_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("local");
    QTest::addColumn<Snap>("dragged");
    QTest::addColumn<QSize>("frame");

    // The selection (100, 100)-(140, 130) with its handles where the layout puts them, 5 pixels
    // before each corner: (95, 95), (135, 95), (135, 125), (95, 125).
    QTest::newRow("handle 0 takes x1 and y1")
        << 0 << QPointF(3, 3) << Snap { 98, 98, 140, 130 } << QSize(43, 33);
    QTest::newRow("handle 1 takes x2 and y1")
        << 1 << QPointF(4, 4) << Snap { 100, 99, 145, 130 } << QSize(46, 32);
    QTest::newRow("handle 2 takes x2 and y2")
        << 2 << QPointF(10, 20) << Snap { 100, 100, 151, 151 } << QSize(52, 52);
    QTest::newRow("handle 3 takes x1 and y2")
        << 3 << QPointF(-10, 30) << Snap { 85, 100, 140, 161 } << QSize(56, 62);
    // Grabbed anywhere, the corner jumps to its place from the pointer at the first motion:
    // five pixels beyond the pointer for corner 2, one before it for corner 1.
    QTest::newRow("one pixel on from the grab")
        << 2 << QPointF(4, 4) << Snap { 100, 100, 145, 135 } << QSize(46, 36);
    QTest::newRow("corner 1 one pixel before the pointer")
        << 0 << QPointF(5, 5) << Snap { 100, 100, 140, 130 } << QSize(41, 31);
    // Across the opposite corner nothing is swapped: the frame still starts at corner 1.
    QTest::newRow("handle 0 across the right edge")
        << 0 << QPointF(100, 5) << Snap { 195, 100, 140, 130 } << QSize(56, 31);
    QTest::newRow("handle 2 above the top edge")
        << 2 << QPointF(-10, -60) << Snap { 100, 100, 131, 71 } << QSize(32, 30);
    // Neither clamped to the screen nor wrapped round beyond 32 bits.
    QTest::newRow("far off the screen")
        << 3 << QPointF(-1e6, 1e6) << Snap { -999905, 100, 140, 1000131 }
        << QSize(1000046, 1000032);
    QTest::newRow("beyond 32 bits")
        << 0 << QPointF(-1e10, -1e10) << Snap { lowest, lowest, 140, 130 }
        << QSize(
               std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
    QTest::newRow("half pixels round to even")
        << 2 << QPointF(10.5, 11.5) << Snap { 100, 100, 152, 142 } << QSize(53, 43);
    QTest::newRow("no such handle")
        << 4 << QPointF(10, 20) << Snap { 100, 100, 140, 130 } << QSize(41, 31);
}

void HandleDragTest::motion()
{
    QFETCH(int, index);
    QFETCH(QPointF, local);
    QFETCH(Snap, dragged);
    QFETCH(QSize, frame);
    Snap corners { 100, 100, 140, 130 };
    const overlay::FramePlacement placement = overlay::FramePlacement::of(corners, handleSize);
    const QPoint handle = placement.handles[std::clamp(index, 0, 3)];
    HandleDrag::follow(index, handle.x(), handle.y(), float(local.x()), float(local.y()), corners);
    QCOMPARE(corners, dragged);
    QCOMPARE(QSize(overlay::span(corners.SelX1, corners.SelX2),
                 overlay::span(corners.SelY1, corners.SelY2)),
        frame);
}

void HandleDragTest::cornerTwoDraggedDownAndRight()
{
    // Handle 2 of (100, 100)-(140, 130) stands at (135, 125); dragged to its local (10, 20), the
    // pointer is at (146, 146) on the picture and corner 2 five pixels beyond it.
    Snap corners { 100, 100, 140, 130 };
    const QPoint handle = overlay::FramePlacement::of(corners, handleSize).handles[2];
    QCOMPARE(handle, QPoint(135, 125));
    HandleDrag::follow(2, handle.x(), handle.y(), 10, 20, corners);
    QCOMPARE(corners, (Snap { 100, 100, 151, 151 }));
    QCOMPARE(overlay::span(corners.SelX1, corners.SelX2), 52);
    QCOMPARE(overlay::span(corners.SelY1, corners.SelY2), 52);
    // At the release the layout puts the handle on the new corner, under the pointer.
    const overlay::FramePlacement after = overlay::FramePlacement::of(corners, handleSize);
    QCOMPARE(after.handles[2], QPoint(146, 146));
    QCOMPARE(after.frameOrigin, QPoint(100, 100));
    QCOMPARE(QSize(after.width, after.height), QSize(52, 52));
}

QTEST_APPLESS_MAIN(HandleDragTest)
#include "handle_drag_test.moc"
