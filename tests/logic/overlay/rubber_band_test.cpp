/*
 * Plays mouse gestures on a selection and checks the corners and the frame they leave. A press
 * strictly inside the selection carries the frame along and moves the corners once at the end; any
 * other press starts a new selection, which follows the pointer and is finished at the release.
 * replay() chains these steps in the order they need, and gestures() compares its result with the
 * rows. The other tests call the inside check, the follow step and the finish step directly, also
 * with corners crossed by keys.
 */
#include "overlay/FramePlacement.h"
#include "overlay/RubberBand.h"

#include <QPointF>
#include <QRectF>
#include <QTest>

#include <limits>

using overlay::RubberBand;

// Must come before the test data functions below, which use Snap as a column type.
Q_DECLARE_METATYPE(Snap)

using Path = QList<QPointF>;

namespace {

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

// QRectF works as a test column and with QCOMPARE, so rows and comparisons use it; a
// forms::Geometry appears only around the calls to RubberBand.
QRectF rectOf(const forms::Geometry &frame)
{
    return QRectF(frame.left, frame.top, frame.width, frame.height);
}

forms::Geometry geometryOf(const QRectF &frame)
{
    // Filled by position: left, top, width, height, as in replay().
    return { frame.x(), frame.y(), frame.width(), frame.height() };
}

// What one gesture on the picture leaves: the corners after the release and the frame as the
// last motion showed it.
struct Gesture
{
    Snap corners;
    // While drawing, its width is the distance of the corners, one less than the size laid out
    // afterwards: 100 to 140 gives 40 here and 41 in the layout. A carried frame keeps the
    // laid-out size.
    QRectF frameWhileHeld;
};

// One press, its motions and the release, put together from the steps the way the picture's
// mouse handlers use them. The frame starts as the layout of the selection shows it.
Gesture replay(Snap corners, QPointF press, const Path &motions, QPointF release)
{
    const overlay::FramePlacement laidOut = overlay::FramePlacement::of(corners, QSize(10, 10));
    // Only a carried frame uses this start, for example 41 x 31 at (100, 100); a new drawing
    // replaces it below.
    forms::Geometry frame { double(corners.SelX1), double(corners.SelY1), double(laidOut.width),
        double(laidOut.height) };
    const float pressX = float(press.x());
    const float pressY = float(press.y());
    // The press alone decides between moving and drawing, and it is tested against the old
    // corners, before start() overwrites them.
    if (RubberBand::isInside(corners, pressX, pressY)) {
        // Without any motion the offset stays zero, so a click inside leaves the corners as they
        // were.
        QPointF last = press;
        for (const QPointF &motion : motions) {
            last = motion;
            // The offset is the whole way from the press, not from the motion before, and the
            // corners stay at their old place meanwhile. After 30 steps the last offset (30, 10)
            // puts the left edge at 100 + 30 = 130; adding up the offsets of all steps would carry
            // it far beyond.
            RubberBand::carry(frame, corners, last.x() - press.x(), last.y() - press.y());
        }
        // Done once, after the last motion. Moving the corners in the loop as well would count the
        // way more than once.
        RubberBand::move(corners, last.x() - press.x(), last.y() - press.y());
        return { corners, rectOf(frame) };
    }
    RubberBand::start(corners, pressX, pressY);
    // Has to follow start(), which puts corner 1 on the press point; before that, these would be
    // the old selection's corners.
    frame = { double(corners.SelX1), double(corners.SelY1), 1, 1 };
    for (const QPointF &motion : motions)
        RubberBand::follow(corners, frame, float(motion.x()), float(motion.y()));
    // Only this branch uses the release point. finish() needs it to place the frame of a click and
    // to set corner 1 when the corners are crossed.
    RubberBand::finish(corners, float(release.x()), float(release.y()));
    return { corners, rectOf(frame) };
}

// Gives evenly spaced motions from one point to another, the last of them exactly at the end
// point.
Path steps(QPointF from, QPointF to, int count)
{
    Path path;
    // Starts at 1 because the press point is no motion. From x = 100 to 140 in 40 steps this gives
    // 101, 102 and so on up to 140.
    for (int i = 1; i <= count; ++i)
        path << from + (to - from) * i / count;
    return path;
}

} // namespace

class RubberBandTest : public QObject
{
    Q_OBJECT

private slots:
    void pressInsideOrOutside_data();
    void pressInsideOrOutside();
    void gestures_data();
    void gestures();
    void motionWhileDrawing_data();
    void motionWhileDrawing();
    void releaseOfANewFrame_data();
    void releaseOfANewFrame();
};

// The comparison is strict on both axes, so the border lines belong to the outside.
void RubberBandTest::pressInsideOrOutside_data()
{
    QTest::addColumn<Snap>("corners");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<bool>("inside");
    const Snap frame { 100, 100, 140, 130 };
    QTest::newRow("strictly inside") << frame << QPointF(120, 115) << true;
    QTest::newRow("one pixel inside each corner") << frame << QPointF(101, 129) << true;
    QTest::newRow("half a pixel inside") << frame << QPointF(100.5, 129.5) << true;
    QTest::newRow("on the left line") << frame << QPointF(100, 115) << false;
    QTest::newRow("on the right line") << frame << QPointF(140, 115) << false;
    QTest::newRow("on the top line") << frame << QPointF(120, 100) << false;
    QTest::newRow("on the bottom line") << frame << QPointF(120, 130) << false;
    QTest::newRow("outside") << frame << QPointF(20, 20) << false;
    QTest::newRow("inside one axis only") << frame << QPointF(120, 131) << false;
    // Crossed corners leave no inside at all.
    QTest::newRow("crossed across") << Snap { 140, 100, 100, 130 } << QPointF(120, 115) << false;
    QTest::newRow("crossed upwards") << Snap { 100, 130, 140, 100 } << QPointF(120, 115) << false;
    // No x is both greater than 100 and less than 100, so a selection one column wide can never be
    // picked up.
    QTest::newRow("one column") << Snap { 100, 100, 100, 130 } << QPointF(100, 115) << false;
    // The corners are 4000000000 apart, more than 32 bits hold, so the answer must not depend on a
    // 32-bit width.
    QTest::newRow("far off the screen")
        << Snap { -2000000000, -2000000000, 2000000000, 2000000000 } << QPointF(1e9, -1e9) << true;
}

void RubberBandTest::pressInsideOrOutside()
{
    QFETCH(Snap, corners);
    QFETCH(QPointF, press);
    QFETCH(bool, inside);
    QCOMPARE(RubberBand::isInside(corners, float(press.x()), float(press.y())), inside);
}

// laidOut is the size computed from the final corners, while frameWhileHeld is what the last
// motion showed. The two may differ, most of all after a click.
void RubberBandTest::gestures_data()
{
    QTest::addColumn<Snap>("before");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<Path>("motions");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<Snap>("after");
    QTest::addColumn<QSize>("laidOut");
    QTest::addColumn<QRectF>("frameWhileHeld");

    const Snap first { 5, 4, 42, 41 };
    const Snap frame { 100, 100, 140, 130 };
    // The gestures and the results the program is known for.
    QTest::newRow("draw right and down")
        << first << QPointF(100, 100) << Path { { 140, 130 } } << QPointF(140, 130)
        << Snap { 100, 100, 140, 130 } << QSize(41, 31) << QRectF(100, 100, 40, 30);
    // Drawing starts with the corners at 100 and 101. The pointer at 60 is 40 from the first and
    // 41 from the second, so corner 1 moves and corner 2 stays at 101: 41 wide while held, 42 laid
    // out.
    QTest::newRow("draw left and up")
        << first << QPointF(100, 100) << Path { { 60, 70 } } << QPointF(60, 70)
        << Snap { 60, 70, 101, 101 } << QSize(42, 32) << QRectF(60, 70, 41, 31);
    // A click gives 36 x 36 pixels around the release point, from 200 - 18 = 182 to 200 + 17 =
    // 217.
    QTest::newRow("click outside the frame")
        << first << QPointF(200, 150) << Path {} << QPointF(200, 150) << Snap { 182, 132, 217, 167 }
        << QSize(36, 36) << QRectF(200, 150, 1, 1);
    // The corners end at 200 and 201, still only one apart on both axes, so the click frame is put
    // around the release point 201: 183 to 218.
    QTest::newRow("drag of one pixel is a click")
        << first << QPointF(200, 150) << Path { { 201, 151 } } << QPointF(201, 151)
        << Snap { 183, 133, 218, 168 } << QSize(36, 36) << QRectF(200, 150, 1, 1);
    // The pointer goes 30 right and 10 down, and both corners move by the same amount.
    QTest::newRow("move the frame")
        << frame << QPointF(120, 115) << Path { { 150, 125 } } << QPointF(150, 125)
        << Snap { 130, 110, 170, 140 } << QSize(41, 31) << QRectF(130, 110, 41, 31);
    QTest::newRow("click inside the frame")
        << frame << QPointF(120, 115) << Path {} << QPointF(120, 115) << frame << QSize(41, 31)
        << QRectF(100, 100, 41, 31);

    // The same drags in single-pixel steps end alike.
    QTest::newRow("draw right and down in steps")
        << first << QPointF(100, 100) << steps({ 100, 100 }, { 140, 130 }, 40) << QPointF(140, 130)
        << Snap { 100, 100, 140, 130 } << QSize(41, 31) << QRectF(100, 100, 40, 30);
    QTest::newRow("draw left and up in steps")
        << first << QPointF(100, 100) << steps({ 100, 100 }, { 60, 70 }, 40) << QPointF(60, 70)
        << Snap { 60, 70, 101, 101 } << QSize(42, 32) << QRectF(60, 70, 41, 31);
    QTest::newRow("move the frame in steps")
        << frame << QPointF(120, 115) << steps({ 120, 115 }, { 150, 125 }, 30) << QPointF(150, 125)
        << Snap { 130, 110, 170, 140 } << QSize(41, 31) << QRectF(130, 110, 41, 31);
    // A move takes the last motion's place: the release point does not count.
    QTest::newRow("move released elsewhere")
        << frame << QPointF(120, 115) << Path { { 150, 125 } } << QPointF(400, 400)
        << Snap { 130, 110, 170, 140 } << QSize(41, 31) << QRectF(130, 110, 41, 31);

    // Only a press strictly inside picks the frame up; one on its line draws a new frame.
    QTest::newRow("press on the left line draws")
        << frame << QPointF(100, 115) << Path { { 110, 120 } } << QPointF(110, 120)
        << Snap { 100, 115, 110, 120 } << QSize(11, 6) << QRectF(100, 115, 10, 5);
    QTest::newRow("click on the bottom line")
        << frame << QPointF(120, 130) << Path {} << QPointF(120, 130) << Snap { 102, 112, 137, 147 }
        << QSize(36, 36) << QRectF(120, 130, 1, 1);
    QTest::newRow("crossed corners: a press in the middle draws")
        << Snap { 140, 100, 100, 130 } << QPointF(120, 115) << Path {} << QPointF(120, 115)
        << Snap { 102, 97, 137, 132 } << QSize(36, 36) << QRectF(120, 115, 1, 1);
    QTest::newRow("crossed corners upwards: a press in the middle draws")
        << Snap { 100, 130, 140, 100 } << QPointF(120, 115) << Path { { 130, 125 } }
        << QPointF(130, 125) << Snap { 120, 115, 130, 125 } << QSize(11, 11)
        << QRectF(120, 115, 10, 10);

    // A big jump towards the middle of a wide frame moves the nearer edge.
    QTest::newRow("big jump back moves the nearer edge")
        << first << QPointF(100, 100) << Path { { 300, 200 }, { 150, 200 } } << QPointF(150, 200)
        << Snap { 150, 100, 300, 200 } << QSize(151, 101) << QRectF(150, 100, 150, 100);
    // 90 is 10 from corner 1 and 50 from corner 2, so the left edge goes past the press point and
    // the right edge stays at 140.
    QTest::newRow("back over the press point")
        << first << QPointF(100, 100) << Path { { 140, 130 }, { 90, 95 } } << QPointF(90, 95)
        << Snap { 90, 95, 140, 130 } << QSize(51, 36) << QRectF(90, 95, 50, 35);
    // 105 is five pixels from both 100 and 110; on equal distance corner 2 moves.
    QTest::newRow("tie goes to corner 2")
        << first << QPointF(100, 100) << Path { { 110, 110 }, { 105, 105 } } << QPointF(105, 105)
        << Snap { 100, 100, 105, 105 } << QSize(6, 6) << QRectF(100, 100, 5, 5);
    // Back at the press point corner 1 is the nearer one: the frame does not shrink back.
    QTest::newRow("back onto the press point")
        << first << QPointF(100, 100) << Path { { 130, 130 }, { 100, 100 } } << QPointF(100, 100)
        << Snap { 100, 100, 130, 130 } << QSize(31, 31) << QRectF(100, 100, 30, 30);

    // Nothing keeps the corners on the screen; beyond 32 bits they stop at the ends.
    QTest::newRow("draw far off the screen")
        << first << QPointF(100, 100) << Path { { -1e6, 5e6 } } << QPointF(-1e6, 5e6)
        << Snap { -1000000, 100, 101, 5000000 } << QSize(1000102, 4999901)
        << QRectF(-1000000, 100, 1000101, 4999900);
    // From the lowest value to 101 is more than the largest int, so the width stops there both
    // while held and laid out. The height fits: highest - 100 while held and one more laid out.
    QTest::newRow("draw beyond 32 bits")
        << first << QPointF(100, 100) << Path { { -1e10, 1e10 } } << QPointF(-1e10, 1e10)
        << Snap { lowest, 100, 101, highest } << QSize(highest, highest - 99)
        << QRectF(lowest, 100, highest, highest - 100);
    QTest::newRow("move far off the screen")
        << frame << QPointF(120, 115) << Path { { -1e6, -1e6 } } << QPointF(-1e6, -1e6)
        << Snap { -1000020, -1000015, -999980, -999985 } << QSize(41, 31)
        << QRectF(-1000020, -1000015, 41, 31);
    // The corners all stop at the highest value, which leaves one pixel. The carried frame is kept
    // in doubles and goes on to 100 + 1e10 - 120 = 1e10 - 20, at its full 41 x 31.
    QTest::newRow("move beyond 32 bits")
        << frame << QPointF(120, 115) << Path { { 1e10, 1e10 } } << QPointF(1e10, 1e10)
        << Snap { highest, highest, highest, highest } << QSize(1, 1)
        << QRectF(1e10 - 20, 1e10 - 15, 41, 31);
}

void RubberBandTest::gestures()
{
    QFETCH(Snap, before);
    QFETCH(QPointF, press);
    QFETCH(Path, motions);
    QFETCH(QPointF, release);
    QFETCH(Snap, after);
    QFETCH(QSize, laidOut);
    QFETCH(QRectF, frameWhileHeld);
    const Gesture gesture = replay(before, press, motions, release);
    QCOMPARE(gesture.corners, after);
    // Lays out the final corners again, since the held frame does not show the size the selection
    // ends up with.
    const overlay::FramePlacement placement
        = overlay::FramePlacement::of(gesture.corners, QSize(10, 10));
    QCOMPARE(QSize(placement.width, placement.height), laidOut);
    QCOMPARE(gesture.frameWhileHeld, frameWhileHeld);
}

// Each row is a single follow() step from given corners and a given frame, so it can start from
// states that need several motions or keys to reach.
void RubberBandTest::motionWhileDrawing_data()
{
    QTest::addColumn<Snap>("corners");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<Snap>("followed");
    QTest::addColumn<QRectF>("frameAfter");
    QTest::newRow("corner 2 follows to the right")
        << Snap { 100, 100, 101, 101 } << QRectF(100, 100, 1, 1) << QPointF(140, 130)
        << Snap { 100, 100, 140, 130 } << QRectF(100, 100, 40, 30);
    QTest::newRow("corner 1 follows to the left, and the frame with it")
        << Snap { 100, 100, 101, 101 } << QRectF(100, 100, 1, 1) << QPointF(60, 70)
        << Snap { 60, 70, 101, 101 } << QRectF(60, 70, 41, 31);
    // x = 60 is nearer to corner 1 and y = 130 nearer to corner 2, so one motion changes a field
    // of each.
    QTest::newRow("each axis by itself")
        << Snap { 100, 100, 101, 101 } << QRectF(100, 100, 1, 1) << QPointF(60, 130)
        << Snap { 60, 100, 101, 130 } << QRectF(60, 100, 41, 30);
    // Across, 150 is nearer to 100 and moves corner 1; down, 180 is nearer to 200 and moves corner
    // 2.
    QTest::newRow("the nearer edge of a wide frame")
        << Snap { 100, 100, 300, 200 } << QRectF(100, 100, 200, 100) << QPointF(150, 180)
        << Snap { 150, 100, 300, 180 } << QRectF(150, 100, 150, 80);
    QTest::newRow("a tie moves corner 2")
        << Snap { 100, 100, 110, 120 } << QRectF(100, 100, 10, 20) << QPointF(105, 110)
        << Snap { 100, 100, 105, 110 } << QRectF(100, 100, 5, 10);
    // 120.5 goes to 120 but 121.5 to 122; the frame takes its size from the rounded corners, 20 x
    // 22.
    QTest::newRow("half pixels round to even")
        << Snap { 100, 100, 101, 101 } << QRectF(100, 100, 1, 1) << QPointF(120.5, 121.5)
        << Snap { 100, 100, 120, 122 } << QRectF(100, 100, 20, 22);
    // The frame's left and top change only with corner 1: where a second press carries the
    // frame, corner 2's moves leave its place alone.
    QTest::newRow("frame place kept while corner 2 moves")
        << Snap { 100, 100, 101, 101 } << QRectF(130, 110, 1, 1) << QPointF(140, 130)
        << Snap { 100, 100, 140, 130 } << QRectF(130, 110, 40, 30);
    // Keys may cross the corners during a draw; the nearer one still follows.
    QTest::newRow("crossed by keys")
        << Snap { 150, 100, 120, 130 } << QRectF(150, 100, 30, 30) << QPointF(125, 140)
        << Snap { 150, 100, 125, 140 } << QRectF(150, 100, 25, 40);
}

// Corners and frame are both changed in place by the one call, so both are checked after it.
void RubberBandTest::motionWhileDrawing()
{
    QFETCH(Snap, corners);
    QFETCH(QRectF, frame);
    QFETCH(QPointF, pointer);
    QFETCH(Snap, followed);
    QFETCH(QRectF, frameAfter);
    forms::Geometry geometry = geometryOf(frame);
    RubberBand::follow(corners, geometry, float(pointer.x()), float(pointer.y()));
    QCOMPARE(corners, followed);
    QCOMPARE(rectOf(geometry), frameAfter);
}

// Covers the click, the reordering of crossed corners and the widening of a selection with no
// extent on one axis.
void RubberBandTest::releaseOfANewFrame_data()
{
    QTest::addColumn<Snap>("drawn");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<Snap>("finished");
    QTest::newRow("in order") << Snap { 100, 100, 140, 130 } << QPointF(140, 130)
                              << Snap { 100, 100, 140, 130 };
    QTest::newRow("two apart is no click")
        << Snap { 100, 100, 102, 102 } << QPointF(102, 102) << Snap { 100, 100, 102, 102 };
    QTest::newRow("one apart is a click")
        << Snap { 100, 100, 101, 101 } << QPointF(101, 101) << Snap { 83, 83, 118, 118 };
    // Each corner is rounded by itself, half to even: 82.5 to 82 and 117.5 to 118 across, 83.5 to
    // 84 and 118.5 to 118 down. The frame is therefore 37 x 35 and not 36 x 36.
    QTest::newRow("click at half pixels")
        << Snap { 100, 100, 101, 101 } << QPointF(100.5, 101.5) << Snap { 82, 84, 118, 118 };
    // Keys crossed the corners during the draw: corner 2 takes corner 1's value and corner 1
    // goes to the pointer, rounded down.
    QTest::newRow("crossed across by keys")
        << Snap { 150, 100, 120, 130 } << QPointF(118.7, 130) << Snap { 118, 100, 150, 130 };
    // Rounded down means towards the smaller number, also below zero: -3.5 becomes -4, and 7.2
    // becomes 7.
    QTest::newRow("crossed both ways by keys")
        << Snap { 150, 140, 120, 130 } << QPointF(-3.5, 7.2) << Snap { -4, 7, 150, 140 };
    // Corner 1 takes the pointer's 200 without a comparison with corner 2, now 150, so the corners
    // are still crossed afterwards.
    QTest::newRow("crossed, released beyond corner 1")
        << Snap { 150, 100, 120, 130 } << QPointF(200, 130) << Snap { 200, 100, 150, 130 };
    // Keys left both corners on one column: set two apart, three pixels wide once laid out.
    QTest::newRow("one column") << Snap { 100, 100, 100, 130 } << QPointF(100, 130)
                                << Snap { 100, 100, 102, 130 };
    QTest::newRow("one row") << Snap { 100, 100, 140, 100 } << QPointF(140, 100)
                             << Snap { 100, 100, 140, 102 };
    // ... unless the other axis then also spans two pixels: that is a click.
    QTest::newRow("one column, one row apart")
        << Snap { 100, 100, 100, 101 } << QPointF(100, 101) << Snap { 82, 83, 117, 118 };
    // The click frame is built around the release point (90, 95), not around the corners at 100:
    // 90 - 18 = 72 and 90 + 17 = 107.
    QTest::newRow("one point") << Snap { 100, 100, 100, 100 } << QPointF(90, 95)
                               << Snap { 72, 77, 107, 112 };
    // Corner 2 cannot go two pixels beyond the highest value and stays there. The other axis spans
    // 31 pixels, so this is no click either.
    QTest::newRow("at the 32-bit end") << Snap { highest, 100, highest, 130 } << QPointF(2e9, 130)
                                       << Snap { highest, 100, highest, 130 };
}

void RubberBandTest::releaseOfANewFrame()
{
    QFETCH(Snap, drawn);
    QFETCH(QPointF, release);
    QFETCH(Snap, finished);
    // Works directly on the fetched copy, which finish() changes in place.
    RubberBand::finish(drawn, float(release.x()), float(release.y()));
    QCOMPARE(drawn, finished);
}

QTEST_APPLESS_MAIN(RubberBandTest)
#include "rubber_band_test.moc"
