/*
 * Plays mouse gestures, some mixed with key presses, on the running overlay and checks the
 * selection frame, the pointer, the handles, the size readout, the painted area and the picture
 * taken. A test starts a ProgramFixture and hands a lambda to capture. The lambda plays the
 * gesture, notes what it sees in locals and ends with Return, which takes the picture, or Escape,
 * which leaves without it. The comparisons follow once capture has returned. Expected numbers
 * build on the first selection, (5, 4)-(42, 41), or on a frame drawn beforehand, with both end
 * pixels counted in the size.
 */
#include "FrameLook.h"
#include "OverlayMouse.h"
#include "OverlayState.h"
#include "ProgramFixture.h"
#include "forms/TestingWidgets.h"
#include "support/PaintMeter.h"

#include "overlay/frmFullScr.h"

#include <QTest>
#include <QWidget>

using Path = QList<QPoint>;

namespace {

// The frame (100, 100)-(140, 130), 41 x 31 pixels, drawn with the mouse as a person would.
const Path frameDraw { { 100, 100 }, { 140, 130 }, { 140, 130 } };

// Reads the shape set for the widget that shows the picture, so the answer does not depend on
// where the real pointer is.
Qt::CursorShape pointerOverPicture(const Program &p)
{
    return forms::contentWidgetOf(p.overlay.pic)->cursor().shape();
}

} // namespace

// QVERIFY and QCOMPARE return from the function they stand in when they fail. Inside a capture
// lambda they would leave just the lambda and skip the key that closes the overlay, so new checks
// should also record into locals and compare after capture.
class PictureMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void gestureTakesTheMarkedRegion_data();
    void gestureTakesTheMarkedRegion();
    void frameIsDottedFromPressToRelease_data();
    void frameIsDottedFromPressToRelease();
    void pointerShowsTheMoveArrowOnlyWhileMoving_data();
    void pointerShowsTheMoveArrowOnlyWhileMoving();
    void handlesAndReadoutJumpAtTheRelease_data();
    void handlesAndReadoutJumpAtTheRelease();
    void motionRepaintsOnlyTheOutlines_data();
    void motionRepaintsOnlyTheOutlines();
    void keysDuringAGesture_data();
    void keysDuringAGesture();
    void firstReleaseOfTwoButtonsEndsTheGesture();
    void releaseWithoutAPressLaysTheFrameOut();
    void farOffTheScreen();
    void gestureCutShortDoesNotGoOnAtTheNextCapture_data();
    void gestureCutShortDoesNotGoOnAtTheNextCapture();
};

// The first point of a path is the press and the last one the release, with the motions between
// them; a path of one point is a click. The region is the part of the desktop that Return must
// then take.
void PictureMouseTest::gestureTakesTheMarkedRegion_data()
{
    QTest::addColumn<bool>("fromFrame");
    QTest::addColumn<Path>("path");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QRect>("region");
    // Short name for the button that most rows use; the rows further down vary it.
    const Qt::MouseButton left = Qt::LeftButton;
    // Both end pixels belong to the region: 100 to 140 is 41 wide and 100 to 130 is 31 high.
    QTest::newRow("draw right and down") << false << frameDraw << left << QRect(100, 100, 41, 31);
    // Drawn backwards, the corner at the press ends one pixel further out, at (101, 101): 60 to
    // 101 is 42 wide and 70 to 101 is 32 high, not 41 x 31.
    QTest::newRow("draw left and up")
        << false << Path { { 100, 100 }, { 60, 70 }, { 60, 70 } } << left << QRect(60, 70, 42, 32);
    // A click gives a frame of 36 x 36 around the point, starting 18 pixels left of it and above
    // it: 200 - 18 = 182 and 150 - 18 = 132.
    QTest::newRow("click outside the frame")
        << false << Path { { 200, 150 } } << left << QRect(182, 132, 36, 36);
    // Too small to count as a drawing, so it ends like a click, but around the release point: 201
    // - 18 = 183 and 151 - 18 = 133.
    QTest::newRow("drag of one pixel") << false << Path { { 200, 150 }, { 201, 151 }, { 201, 151 } }
                                       << left << QRect(183, 133, 36, 36);
    // The press lies inside the frame, so the frame follows the pointer by 30 right and 10 down:
    // (100, 100) becomes (130, 110) and the size stays.
    QTest::newRow("move the frame") << true << Path { { 120, 115 }, { 150, 125 }, { 150, 125 } }
                                    << left << QRect(130, 110, 41, 31);
    // A press and release inside the frame is a move by nothing; it must not fall into the 36 x 36
    // frame of a click outside.
    QTest::newRow("click inside the frame")
        << true << Path { { 120, 115 } } << left << QRect(100, 100, 41, 31);
    // x = 100 is the left line of the frame, which does not count as inside. A new frame starts
    // there: 100 to 110 by 115 to 120, 11 x 6.
    QTest::newRow("press on the frame line draws")
        << true << Path { { 100, 115 }, { 110, 120 }, { 110, 120 } } << left
        << QRect(100, 115, 11, 6);
    // After the first motion the edges stand at x = 100 and 300. The pointer at 150 is 50 away
    // from the left one and 150 from the right one, so the left edge moves: 150 to 300 is 151
    // wide. Were the press point a fixed anchor, the result would be 100 to 150.
    QTest::newRow("big jump back moves the nearer edge")
        << false << Path { { 100, 100 }, { 300, 200 }, { 150, 200 }, { 150, 200 } } << left
        << QRect(150, 100, 151, 101);
    // From here on the strokes and regions repeat rows above with another button: which button is
    // used must make no difference.
    QTest::newRow("right button draws")
        << false << frameDraw << Qt::RightButton << QRect(100, 100, 41, 31);
    QTest::newRow("middle button draws")
        << false << frameDraw << Qt::MiddleButton << QRect(100, 100, 41, 31);
    QTest::newRow("right button moves") << true << Path { { 120, 115 }, { 150, 125 }, { 150, 125 } }
                                        << Qt::RightButton << QRect(130, 110, 41, 31);
    QTest::newRow("middle button clicks")
        << false << Path { { 200, 150 } } << Qt::MiddleButton << QRect(182, 132, 36, 36);
}

// Plays the row's path, then takes the picture with Return and compares it with the marked region
// of the desktop.
void PictureMouseTest::gestureTakesTheMarkedRegion()
{
    QFETCH(bool, fromFrame);
    QFETCH(Path, path);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QString afterGesture;
    QVERIFY(fixture.capture([&] {
        // The rows that start from a frame press at points outside the first selection, such as
        // (120, 115). Without this frame that press would draw instead of move.
        if (fromFrame)
            mouse.drag(frameDraw);
        mouse.drag(path, button);
        // Has to be read before Return, while the overlay is still up and shows the result of the
        // gesture.
        afterGesture = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(OverlayState::took(fixture, region, afterGesture), QString());
}

// heldRow is the screen row on which the top line of the frame lies after the motion, and still
// lies after the release.
void PictureMouseTest::frameIsDottedFromPressToRelease_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("heldRow");
    // A new frame from (100, 100) to (140, 130); its top line is looked at away from every handle.
    QTest::newRow("draw") << frameDraw << 100;
    // The first selection (5, 4)-(42, 41) carried 100 right and 100 down: its top line at 104.
    QTest::newRow("move") << Path { { 20, 20 }, { 120, 120 }, { 120, 120 } } << 104;
}

// Looks at the line at four moments: before the press, at the press, after a motion and after the
// release. The border style is read from the shape and the line itself from what is on the screen,
// since the two could disagree.
void PictureMouseTest::frameIsDottedFromPressToRelease()
{
    QFETCH(Path, path);
    QFETCH(int, heldRow);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    const QImage &desktop = fixture.desktop;
    QString beforePress;
    // Starts as the opposite of the expected Dot, so the comparison cannot pass unless the value
    // was really read.
    forms::Shape::Border lineAtPress = forms::Shape::Border::Solid;
    QString firstFrameAtPress;
    QString whileHeld;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        // Row 4 is the top line of the first selection, which runs from x = 5 to 42; columns 12 to
        // 34 keep clear of the handles at its ends.
        beforePress = FrameLook::row(p.overlay, desktop, 4, 12, 34);
        mouse.press(path.first());
        lineAtPress = p.overlay.shpBox.borderStyle();
        firstFrameAtPress = FrameLook::row(p.overlay, desktop, 4, 12, 34);
        mouse.move(path[1]);
        // The top line runs from 100 to 140 for the drawn frame and from 105 to 142 for the moved
        // one, so columns 112 to 134 lie well inside both.
        whileHeld = FrameLook::row(p.overlay, desktop, heldRow, 112, 134);
        mouse.release(path.last());
        afterRelease = FrameLook::row(p.overlay, desktop, heldRow, 112, 134);
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(beforePress, QStringLiteral("solid"));
    QCOMPARE(lineAtPress, forms::Shape::Border::Dot);
    // A press that draws takes the frame away from the first selection; one that moves dots it
    // where it is.
    QCOMPARE(firstFrameAtPress,
        path.first() == QPoint(20, 20) ? QStringLiteral("dotted") : QStringLiteral("none"));
    QCOMPARE(whileHeld, QStringLiteral("dotted"));
    QCOMPARE(afterRelease, QStringLiteral("solid"));
}

// The first selection is the frame here: (20, 20) lies inside it and moves it, while (100, 100)
// lies outside and draws.
void PictureMouseTest::pointerShowsTheMoveArrowOnlyWhileMoving_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<Qt::CursorShape>("whileHeld");
    QTest::newRow("draw") << frameDraw << Qt::CrossCursor;
    QTest::newRow("move") << Path { { 20, 20 }, { 120, 120 }, { 120, 120 } } << Qt::SizeAllCursor;
    // The point is given twice because the test uses path[1] as a motion; a path of one point
    // would be read past its end.
    QTest::newRow("click inside") << Path { { 20, 20 }, { 20, 20 } } << Qt::SizeAllCursor;
}

// Samples the pointer before the press, at the press, after a motion and after the release. The
// arrow must therefore appear with the press itself, not with the first motion, and be gone as
// soon as the button is up.
void PictureMouseTest::pointerShowsTheMoveArrowOnlyWhileMoving()
{
    QFETCH(Path, path);
    QFETCH(Qt::CursorShape, whileHeld);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QList<Qt::CursorShape> pointers;
    QList<Qt::CursorShape> handlePointers;
    QVERIFY(fixture.capture([&] {
        pointers << pointerOverPicture(p);
        mouse.press(path.first());
        pointers << pointerOverPicture(p);
        mouse.move(path[1]);
        pointers << pointerOverPicture(p);
        mouse.release(path.last());
        pointers << pointerOverPicture(p);
        for (int index = 0; index < 4; ++index)
            handlePointers << forms::contentWidgetOf(p.overlay.Node[index])->cursor().shape();
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(pointers,
        QList<Qt::CursorShape>({ Qt::CrossCursor, whileHeld, whileHeld, Qt::CrossCursor }));
    // Over the handles the diagonal arrows of their corners: upper left to lower right for
    // handles 0 and 2, upper right to lower left for 1 and 3.
    QCOMPARE(handlePointers,
        QList<Qt::CursorShape>({ Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
            Qt::SizeBDiagCursor }));
}

// Several motions lie between press and release, so that a handle or readout following the pointer
// would show up at one of them.
void PictureMouseTest::handlesAndReadoutJumpAtTheRelease_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QString>("caption");
    QTest::newRow("draw") << Path { { 100, 100 }, { 110, 110 }, { 125, 120 }, { 140, 130 },
        { 140, 130 } } << QStringLiteral(" 41 x 31 ");
    // A move keeps the size, so the caption is the same before and after; what this row can show
    // to change is the places.
    QTest::newRow("move") << Path { { 20, 20 }, { 30, 30 }, { 60, 50 }, { 120, 120 }, { 120, 120 } }
                          << QStringLiteral(" 38 x 38 ");
}

// Notes the places of the marks before the press, at each motion and after the release. They must
// stay put while the button is held and then jump to where the new frame wants them.
void PictureMouseTest::handlesAndReadoutJumpAtTheRelease()
{
    QFETCH(Path, path);
    QFETCH(QString, caption);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QList<QPoint> before;
    QList<QList<QPoint>> during;
    QStringList captionsDuring;
    QList<QPoint> after;
    QList<QPoint> expectedAfter;
    QVERIFY(fixture.capture([&] {
        before = OverlayState::marks(p);
        mouse.press(path.first());
        // Leaves out both ends of the path, the press and the release, which are played
        // separately. A path of five points gives three samples.
        for (qsizetype i = 1; i + 1 < path.size(); ++i) {
            mouse.move(path[i]);
            during << OverlayState::marks(p);
            captionsDuring << p.overlay.lblSize.caption();
        }
        mouse.release(path.last());
        after = OverlayState::marks(p);
        // Asked for after the release, when the corners have their final values; earlier it would
        // describe a frame still being changed.
        expectedAfter = OverlayState::laidOutMarks(p);
        fixture.key(Qt::Key_Escape);
    }));
    for (const QList<QPoint> &places : during)
        QCOMPARE(places, before);
    // 5 to 42 and 4 to 41 are 38 pixels each, the size of the first selection, which must stay on
    // show while the gesture runs.
    for (const QString &text : captionsDuring)
        QCOMPARE(text, QStringLiteral(" 38 x 38 "));
    // Without this, marks that never move could go unnoticed if the expected places were wrong in
    // the same way.
    QVERIFY(after != before);
    QCOMPARE(after, expectedAfter);
    // Read after Escape, so leaving the overlay must not change the caption either.
    QCOMPARE(p.overlay.lblSize.caption(), caption);
}

void PictureMouseTest::motionRepaintsOnlyTheOutlines_data()
{
    QTest::addColumn<bool>("moving");
    QTest::newRow("draw") << false;
    QTest::newRow("move") << true;
}

// Counts the painting with an event filter on the picture's widget, first over fifty motions and
// then for the release alone.
void PictureMouseTest::motionRepaintsOnlyTheOutlines()
{
    QFETCH(bool, moving);
    // The desktop fills the offscreen screen, so that all of the picture can be painted.
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    PaintMeter meter;
    constexpr int motions = 50;
    qint64 motionArea = 0;
    int motionPaints = 0;
    qint64 releaseArea = 0;
    qint64 outline = 0;
    QVERIFY(fixture.capture([&] {
        // A frame of 701 x 501 pixels, then 50 motions that move or shrink it pixel by pixel.
        if (moving) {
            mouse.drag({ { 50, 50 }, { 750, 550 }, { 750, 550 } });
            mouse.press({ 400, 300 });
        } else {
            mouse.press({ 50, 50 });
            mouse.move({ 750, 550 });
        }
        // Lets the painting still due from setting up the large frame happen now, before the meter
        // is installed and would count it.
        QCoreApplication::processEvents();
        forms::contentWidgetOf(p.overlay.pic)->installEventFilter(&meter);
        // The place where the pointer already is, so the first motion is a step of one pixel and
        // not a jump.
        const QPoint from = moving ? QPoint(400, 300) : QPoint(750, 550);
        for (int i = 1; i <= motions; ++i) {
            mouse.move(from - QPoint(i, i));
            // Qt merges repaints that wait for the event loop. Without this call after each
            // motion, the fifty motions could end in a few paints, and the count and the area
            // would say nothing about one motion.
            QCoreApplication::processEvents();
        }
        motionArea = meter.area;
        motionPaints = meter.paints;
        // motionArea already holds the sum for the motions, so the meter can start again from zero
        // for the release.
        meter.area = 0;
        // Released where the last motion ended, so the release adds no further movement of its
        // own.
        mouse.release(from - QPoint(motions, motions));
        QCoreApplication::processEvents();
        releaseArea = meter.area;
        forms::contentWidgetOf(p.overlay.pic)->removeEventFilter(&meter);
        const QRect frame = p.overlay.shpBox.pixelRect();
        // The moved frame keeps 701 x 501, an outline of 2 * 1202 = 2404. The drawn one has shrunk
        // to (50, 50)-(700, 500), 651 x 451, an outline of 2204. The limits per motion are thus
        // 4808 and 4408 pixels.
        outline = 2 * (qint64(frame.width()) + frame.height());
        fixture.key(Qt::Key_Escape);
    }));
    // Every motion is painted, and each paints no more than the old and the new outline: two
    // rings of some 2,400 pixels each, of a picture of 480,000.
    QVERIFY2(motionPaints >= motions, qPrintable(QString::number(motionPaints)));
    // An average that rounds down, so it is above zero once at least 50 pixels were painted in
    // total.
    const qint64 perMotion = motionArea / motions;
    QVERIFY2(perMotion > 0 && perMotion <= 2 * outline, qPrintable(QString::number(perMotion)));
    // The release adds the handles and the readout, still far from the whole picture.
    QVERIFY2(releaseArea > 0 && releaseArea <= 2 * outline + 5000,
        qPrintable(QString::number(releaseArea)));
}

// Both rows start from the frame (100, 100)-(140, 130). The press at (100, 100) is on its line and
// draws; the one at (120, 115) is inside and carries it.
void PictureMouseTest::keysDuringAGesture_data()
{
    QTest::addColumn<Path>("before");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Path>("after");
    // The frame after the two keys and the motion that follows them, with the button still down.
    // In the first row it is 8 x 10, the bare distance between the corners; in the second, 100 + 2
    // from the keys + 30 from the motion gives x = 132.
    QTest::addColumn<QRect>("frameAfterKeys");
    // What is taken after the release. In the first row the corners are in order again and both
    // end pixels count: 112 to 120 is 9 wide and 100 to 110 is 11 high.
    QTest::addColumn<QRect>("region");
    // Drawing (100, 100)-(110, 110), then Shift+Right twice puts corner 1 at 120, beyond corner
    // 2. The next motion moves the nearer corner 2 to 112, and the release puts the corners back
    // in order with corner 1 at the pointer.
    QTest::newRow("keys cross the corners of a draw")
        << Path { { 100, 100 }, { 110, 110 } } << Qt::Key_Right
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << Path { { 112, 110 }, { 112, 110 } }
        << QRect(120, 100, 8, 10) << QRect(112, 100, 9, 11);
    // Moving (100, 100)-(140, 130): Ctrl+Right moves the whole frame on twice, and the carried
    // frame goes on from there.
    QTest::newRow("keys move a carried frame")
        << Path { { 120, 115 } } << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ControlModifier)
        << Path { { 150, 125 }, { 150, 125 } } << QRect(132, 110, 41, 31)
        << QRect(132, 110, 41, 31);
}

// Presses the key twice in the middle of a gesture, then finishes the gesture with one motion and
// the release. The keys must neither end the gesture nor be undone by it.
void PictureMouseTest::keysDuringAGesture()
{
    QFETCH(Path, before);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Path, after);
    QFETCH(QRect, frameAfterKeys);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    // Starts as the opposite of the expected Solid, so the comparison depends on the value read
    // after the keys.
    forms::Shape::Border lineAfterKeys = forms::Shape::Border::Dot;
    QRect frameAfterMotion;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        mouse.press(before.first());
        for (qsizetype i = 1; i < before.size(); ++i)
            mouse.move(before[i]);
        fixture.key(key, modifiers);
        fixture.key(key, modifiers);
        // The keys lay the frame out, which also makes it solid until the next press.
        lineAfterKeys = p.overlay.shpBox.borderStyle();
        mouse.move(after.first());
        // Must be read before the release, which puts crossed corners in order and so changes the
        // frame.
        frameAfterMotion = p.overlay.shpBox.pixelRect();
        mouse.release(after.last());
        afterRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(lineAfterKeys, forms::Shape::Border::Solid);
    QCOMPARE(frameAfterMotion, frameAfterKeys);
    QCOMPARE(OverlayState::took(fixture, region, afterRelease), QString());
}

// The two flags DrawingBox and MovingBox can be set together. The first release, of whichever
// button, must clear up both, even while the other button is still held.
void PictureMouseTest::firstReleaseOfTwoButtonsEndsTheGesture()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    bool drawingAndMoving = false;
    QString afterFirstRelease;
    QRect selectionAfterFirst;
    QString afterSecondRelease;
    QVERIFY(fixture.capture([&] {
        // The left button draws (100, 100)-(140, 130); the right one, pressed strictly inside
        // that frame, picks it up as well.
        mouse.press({ 100, 100 });
        mouse.move({ 140, 130 });
        mouse.press({ 120, 115 }, Qt::RightButton);
        // Read before the next motion, to prove that both gestures are really in progress;
        // otherwise the numbers below would not test the combined case.
        drawingAndMoving = p.overlay.DrawingBox && p.overlay.MovingBox;
        // Corner 2 follows to (130, 120) and the frame is carried 10 right and 5 down.
        mouse.move({ 130, 120 });
        mouse.release({ 130, 120 }, Qt::RightButton);
        afterFirstRelease = OverlayState::settled(p);
        selectionAfterFirst = OverlayState::selection(p);
        // With nothing in progress the left button's motion and release change nothing more.
        mouse.move({ 200, 200 });
        mouse.release({ 200, 200 });
        afterSecondRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QVERIFY(drawingAndMoving);
    QCOMPARE(afterFirstRelease, QString());
    // The drawing comes first: corner 2 at (130, 120) makes the frame 31 x 21. The carry then
    // shifts both corners by (10, 5), so the frame ends at (110, 105)-(140, 125), with corner 2
    // beyond the pointer.
    QCOMPARE(selectionAfterFirst, QRect(110, 105, 31, 21));
    QCOMPARE(OverlayState::took(fixture, QRect(110, 105, 31, 21), afterSecondRelease), QString());
}

// Sends the events directly with QTest and without a press. The motion must set neither flag, yet
// the release must still lay the frame out from the corners in p.snap.
void PictureMouseTest::releaseWithoutAPressLaysTheFrameOut()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QString afterMotion;
    QString afterRelease;
    QRect frameAfterRelease;
    QVERIFY(fixture.capture([&] {
        // A button that was already down as the overlay appeared: its motions and release
        // arrive without a press. The corners changed behind the frame's back.
        p.snap.SelX2 = 80;
        p.snap.SelY2 = 60;
        QTest::mouseMove(forms::contentWidgetOf(p.overlay.pic), QPoint(150, 150));
        afterMotion
            = p.overlay.DrawingBox || p.overlay.MovingBox ? QStringLiteral("flag set") : QString();
        QTest::mouseRelease(forms::contentWidgetOf(p.overlay.pic), Qt::LeftButton, Qt::NoModifier,
            QPoint(150, 150));
        afterRelease = OverlayState::settled(p);
        frameAfterRelease = p.overlay.shpBox.pixelRect();
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(afterMotion, QString());
    // The corners (5, 4) and (80, 60) with both ends counted: 76 x 57. This shows that the release
    // used the changed corners and not the frame drawn before.
    QCOMPARE(frameAfterRelease, QRect(5, 4, 76, 57));
    QCOMPARE(OverlayState::took(fixture, QRect(5, 4, 76, 57), afterRelease), QString());
}

// Carries out three gestures in one capture, each starting from the frame the one before it left.
// The coordinates go far beyond 16 bits, so they would not survive being stored in a narrower
// type.
void PictureMouseTest::farOffTheScreen()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QStringList states;
    QList<QRect> selections;
    QVERIFY(fixture.capture([&] {
        // Drawn from the picture to far beyond the screen's left and bottom edges.
        mouse.drag({ { 100, 100 }, { -100000, 100000 }, { -100000, 100000 } });
        states << OverlayState::settled(p);
        selections << OverlayState::selection(p);
        // A new frame wholly off the screen, and that frame carried 200,000 pixels across it.
        mouse.drag({ { -100000, -100000 }, { -99950, -99960 }, { -99950, -99960 } });
        states << OverlayState::settled(p);
        selections << OverlayState::selection(p);
        // The press lies inside the frame (-100000, -100000)-(-99950, -99960), so it is carried: x
        // goes from -100000 to 100000 and the size stays 51 x 41.
        mouse.drag({ { -99975, -99980 }, { 100025, -99980 }, { 100025, -99980 } });
        states << OverlayState::settled(p);
        selections << OverlayState::selection(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(states, QStringList({ QString(), QString(), QString() }));
    // The first frame is drawn to the left, so its right edge ends at 101, one past the press:
    // -100000 to 101 is 100102 wide. Downwards nothing is added: 100 to 100000 is 99901 high.
    QCOMPARE(selections,
        QList<QRect>({ QRect(-100000, 100, 100102, 99901), QRect(-100000, -100000, 51, 41),
            QRect(100000, -100000, 51, 41) }));
    // No desktop pixel lies under the frame: the picture is all white.
    QImage white(51, 41, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    white.fill(Qt::white);
    // Images of different formats do not compare equal, so the picture is brought to the format of
    // the white one first.
    QCOMPARE(p.main.picS.picture().convertToFormat(QImage::Format_RGB32), white);
}

void PictureMouseTest::gestureCutShortDoesNotGoOnAtTheNextCapture_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<Qt::Key>("leaveWith");
    // Outside the frame a new one is drawn; inside the frame it is carried.
    QTest::newRow("drawing, then escape") << QPoint(200, 150) << Qt::Key_Escape;
    QTest::newRow("drawing, then return") << QPoint(200, 150) << Qt::Key_Return;
    QTest::newRow("moving, then escape") << QPoint(20, 20) << Qt::Key_Escape;
}

// The first capture ends with the button down and no release. In the second one a motion without a
// press must change nothing, which fails if a gesture flag outlives the overlay.
void PictureMouseTest::gestureCutShortDoesNotGoOnAtTheNextCapture()
{
    QFETCH(QPoint, press);
    QFETCH(Qt::Key, leaveWith);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QVERIFY(fixture.capture([&] {
        mouse.press(press);
        mouse.move(press + QPoint(30, 20));
        // The button is still down when the overlay goes.
        fixture.key(leaveWith);
    }));
    // Taken anew in the second capture, since the cut gesture may have left another frame behind;
    // what counts is that the motion does not change it.
    QRect before;
    QRect after;
    QString state;
    QVERIFY(fixture.capture([&] {
        before = OverlayState::selection(p);
        QTest::mouseMove(forms::contentWidgetOf(p.overlay.pic), QPoint(300, 250));
        after = OverlayState::selection(p);
        state = OverlayState::settled(p);
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(after, before);
    QCOMPARE(state, QString());
    // After a cut move the move arrow could stay behind, so the pointer must be the cross again.
    QCOMPARE(p.overlay.mousePointer(), forms::MousePointer::Cross);
}

// The test class has Q_OBJECT and is declared in a .cpp file, so the moc output has to be included
// below it; without that the program does not link.
QTEST_MAIN(PictureMouseTest)
#include "picture_mouse_test.moc"
