/*
 * Drives the overlay's four corner handles with simulated mouse and key input and checks which
 * corner moves, what is drawn meanwhile and which region is taken. A test starts a ProgramFixture
 * and gives capture a lambda that works on the open overlay: it sends the input, copies what it
 * sees into locals declared outside, and finishes with Return to take the region or Escape to
 * leave it. Most comparisons wait until the capture is over, since a failed QCOMPARE inside the
 * lambda would return from the lambda alone, before that last key.
 */
#include "FrameLook.h"
#include "OverlayMouse.h"
#include "OverlayState.h"
#include "ProgramFixture.h"
#include "forms/TestingWidgets.h"

#include "overlay/frmFullScr.h"

#include <QTest>
#include <QWidget>

using Path = QList<QPoint>;

namespace {

// The frame (100, 100)-(140, 130), 41 x 31 pixels, drawn with the mouse. Its handles then stand
// at (95, 95), (135, 95), (135, 125) and (95, 125); their inner areas start one pixel further on.
const Path frameDraw { { 100, 100 }, { 140, 130 }, { 140, 130 } };

// A point four pixels into each handle of that frame, three into its inner area.
const QPoint grips[] = { { 99, 99 }, { 139, 99 }, { 139, 129 }, { 99, 129 } };

const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

// Lists the colours in handle order, 0 to 3. The list is a copy, so one made during the capture
// still tells the colours of that moment after the handles have changed.
QList<QColor> handleColours(const Program &p)
{
    QList<QColor> colours;
    for (int index = 0; index < 4; ++index)
        colours << p.overlay.Node[index].backColor();
    return colours;
}

// Builds the expected counterpart of handleColours: four blues with one replaced, so onlyGreen(2)
// is blue, blue, green, blue. The index must lie in 0 to 3, as the list has no other element to
// write.
QList<QColor> onlyGreen(int index)
{
    QList<QColor> colours(4, blue);
    colours[index] = green;
    return colours;
}

} // namespace

class HandleMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void dragTakesTheRegion_data();
    void dragTakesTheRegion();
    void pressedHandleBecomesGreenAndCurrent_data();
    void pressedHandleBecomesGreenAndCurrent();
    void onlyTheFrameFollowsUntilTheRelease();
    void otherButtonsOnAHandleOnlyFocusIt_data();
    void otherButtonsOnAHandleOnlyFocusIt();
    void cornerFollowsOnlyWhileTheLeftButtonIsHeldAlone();
    void keysDuringADrag();
    void releaseOnAHandleWithoutAPress_data();
    void releaseOnAHandleWithoutAPress();
};

// In these rows a dragged right or bottom edge lands at the pointer plus 5, a dragged left or top
// edge at the pointer minus 1. A width or height is the distance between the two corners plus one,
// as both end pixels belong to the region.
void HandleMouseTest::dragTakesTheRegion_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Path>("motions");
    QTest::addColumn<QRect>("region");
    // Handle 2 to its local (10, 20): the pointer at (146, 146), corner 2 five pixels beyond.
    QTest::newRow("corner 2 down and right")
        << 2 << Path { { 146, 146 } } << QRect(100, 100, 52, 52);
    QTest::newRow("corner 2 in steps")
        << 2 << Path { { 141, 131 }, { 143, 137 }, { 146, 146 } } << QRect(100, 100, 52, 52);
    // Corner 0 goes to (75, 65) while corner 2 stays at (140, 130): 140 - 75 + 1 = 66 wide and 130
    // - 65 + 1 = 66 high.
    QTest::newRow("corner 0 up and left") << 0 << Path { { 76, 66 } } << QRect(75, 65, 66, 66);
    // Corner 1 carries the right and the top edge: 156 + 5 = 161 and 86 - 1 = 85. Left 100 and
    // bottom 130 stay, which gives 62 x 46.
    QTest::newRow("corner 1 right and up") << 1 << Path { { 156, 86 } } << QRect(100, 85, 62, 46);
    // Corner 3 carries the left and the bottom edge: 86 - 1 = 85 and 136 + 5 = 141, so the region
    // is 56 x 42.
    QTest::newRow("corner 3 left and down") << 3 << Path { { 86, 136 } } << QRect(85, 100, 56, 42);
    // Grabbed anywhere, the first motion puts corner 2 five pixels beyond the pointer.
    QTest::newRow("one pixel from the grab")
        << 2 << Path { { 140, 130 } } << QRect(100, 100, 46, 36);
    // A press and release on one spot must leave the corner alone. Were the release to place it by
    // the pointer, (139, 129) would become corner (144, 134) and the region 45 x 35.
    QTest::newRow("no motion") << 2 << Path {} << QRect(100, 100, 41, 31);
    // Across the opposite corner nothing is swapped: the frame goes on from corner 1.
    QTest::newRow("corner 0 across the right edge")
        << 0 << Path { { 196, 101 } } << QRect(195, 100, 56, 31);
}

// Draws the frame, drags one handle along the row's path and takes the region with Return. In the
// row that crosses the right edge, corner 0 ends at x 195 with the other edge still at 140, so the
// width is 195 - 140 + 1 = 56, counted rightwards from 195.
void HandleMouseTest::dragTakesTheRegion()
{
    QFETCH(int, index);
    QFETCH(Path, motions);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QString afterDrag;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        mouse.pressHandle(index, grips[index]);
        for (const QPoint &to : motions)
            mouse.moveOnHandle(index, to);
        // The button comes up where the pointer last was. An empty path has no last element to
        // read, so the grip itself serves there.
        mouse.releaseHandle(index, motions.isEmpty() ? grips[index] : motions.last());
        // Has to be read before Return, while the overlay still stands as the release left it.
        afterDrag = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(OverlayState::took(fixture, region, afterDrag), QString());
}

void HandleMouseTest::pressedHandleBecomesGreenAndCurrent_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < 4; ++index)
        QTest::addRow("handle %d", index) << index;
}

// Looks twice, with the button down and after it is up, because the release must not hand the
// current handle, the colour or the focus back.
void HandleMouseTest::pressedHandleBecomesGreenAndCurrent()
{
    QFETCH(int, index);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    // No handle has the index -1, so the comparison fails if the lambda never gets as far as
    // reading the real one.
    int currentWhileHeld = -1;
    QList<QColor> coloursWhileHeld;
    bool heldAndDotted = false;
    int currentAfter = -1;
    QList<QColor> coloursAfter;
    forms::Control *focusedAfter = nullptr;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        mouse.pressHandle(index, grips[index]);
        currentWhileHeld = p.overlay.CurNode;
        coloursWhileHeld = handleColours(p);
        heldAndDotted
            = p.overlay.NodeHeld && p.overlay.shpBox.borderStyle() == forms::Shape::Border::Dot;
        mouse.releaseHandle(index, grips[index]);
        currentAfter = p.overlay.CurNode;
        coloursAfter = handleColours(p);
        focusedAfter = p.overlay.activeControl();
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(currentWhileHeld, index);
    QCOMPARE(coloursWhileHeld, onlyGreen(index));
    QVERIFY(heldAndDotted);
    QCOMPARE(currentAfter, index);
    QCOMPARE(coloursAfter, onlyGreen(index));
    // Compares addresses: the focus must be on this very element of Node, not merely on some
    // handle of the same colour.
    QCOMPARE(focusedAfter, &p.overlay.Node[index]);
}

// Compares the marks, which are the positions of the four handles and the readout, before, during
// and after a drag of handle 2. The frame is read after each motion, so a frame that caught up
// only at the end would be noticed.
void HandleMouseTest::onlyTheFrameFollowsUntilTheRelease()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    const QImage &desktop = fixture.desktop;
    QList<QPoint> before;
    QList<QList<QPoint>> during;
    QList<QRect> framesDuring;
    QString lineDuring;
    QString captionDuring;
    QList<QPoint> after;
    QString lineAfter;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        before = OverlayState::marks(p);
        mouse.pressHandle(2, grips[2]);
        for (const QPoint &to : { QPoint(141, 131), QPoint(146, 146) }) {
            mouse.moveOnHandle(2, to);
            during << OverlayState::marks(p);
            framesDuring << p.overlay.shpBox.pixelRect();
        }
        // The frame's bottom line at row 151, away from the handles that stayed behind.
        lineDuring = FrameLook::row(p.overlay, desktop, 151, 110, 130);
        // The readout still tells the size from before the drag, although the frame already spans
        // 52 x 52.
        captionDuring = p.overlay.lblSize.caption();
        mouse.releaseHandle(2, QPoint(146, 146));
        after = OverlayState::marks(p);
        lineAfter = FrameLook::row(p.overlay, desktop, 151, 110, 130);
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(during, QList<QList<QPoint>>({ before, before }));
    // The frame follows every motion at once: corner 2 five pixels beyond the pointer.
    QCOMPARE(framesDuring, QList<QRect>({ QRect(100, 100, 47, 37), QRect(100, 100, 52, 52) }));
    QCOMPARE(lineDuring, QStringLiteral("dotted"));
    QCOMPARE(captionDuring, QStringLiteral(" 41 x 31 "));
    // At the release handles and readout jump to the new corners, handle 2 under the pointer.
    QCOMPARE(
        after, QList<QPoint>({ { 95, 95 }, { 146, 95 }, { 146, 146 }, { 95, 146 }, { 156, 156 } }));
    QCOMPARE(lineAfter, QStringLiteral("solid"));
    QCOMPARE(p.overlay.lblSize.caption(), QStringLiteral(" 52 x 52 "));
}

void HandleMouseTest::otherButtonsOnAHandleOnlyFocusIt_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// The press may change the current handle and the colours but nothing else, so the marks and the
// frame are compared both while the button is held and after its release.
void HandleMouseTest::otherButtonsOnAHandleOnlyFocusIt()
{
    QFETCH(Qt::MouseButton, button);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QList<QPoint> before;
    QStringList whileHeld;
    QList<QPoint> marksWhileHeld;
    QRect frameWhileHeld;
    QList<QPoint> after;
    int currentAtPress = -1;
    QList<QColor> coloursAtPress;
    int currentAfter = -1;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        before = OverlayState::marks(p);
        // Handle 0 is the current one until the press makes handle 2 current.
        mouse.pressHandle(2, grips[2], button);
        currentAtPress = p.overlay.CurNode;
        coloursAtPress = handleColours(p);
        // With the left button this same motion would stretch the frame to 52 x 52.
        mouse.moveOnHandle(2, QPoint(146, 146));
        const frmFullScr &o = p.overlay;
        // Neither the handle nor the picture under it took the press.
        if (o.NodeHeld || o.DrawingBox || o.MovingBox)
            whileHeld << QStringLiteral("a flag is set");
        if (o.shpBox.borderStyle() != forms::Shape::Border::Solid)
            whileHeld << QStringLiteral("the frame is dotted");
        marksWhileHeld = OverlayState::marks(p);
        frameWhileHeld = o.shpBox.pixelRect();
        mouse.releaseHandle(2, QPoint(146, 146), button);
        after = OverlayState::marks(p);
        currentAfter = p.overlay.CurNode;
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(currentAtPress, 2);
    QCOMPARE(coloursAtPress, onlyGreen(2));
    QCOMPARE(currentAfter, 2);
    QCOMPARE(whileHeld, QStringList());
    QCOMPARE(marksWhileHeld, before);
    QCOMPARE(frameWhileHeld, QRect(100, 100, 41, 31));
    QCOMPARE(after, before);
    QCOMPARE(OverlayState::took(fixture, QRect(100, 100, 41, 31)), QString());
}

// Adds the right button in the middle of a left-button drag. The drag must pause while both are
// down and go on once the right one is up, so the right button's release must not end it.
void HandleMouseTest::cornerFollowsOnlyWhileTheLeftButtonIsHeldAlone()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QRect withBoth;
    QRect withLeftAlone;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        mouse.pressHandle(2, grips[2]);
        mouse.pressHandle(2, grips[2], Qt::RightButton);
        mouse.moveOnHandle(2, QPoint(146, 146));
        withBoth = p.overlay.shpBox.pixelRect();
        mouse.releaseHandle(2, QPoint(146, 146), Qt::RightButton);
        // The same point is sent again because the first motion to it moved nothing; only now does
        // corner 2 go to (151, 151).
        mouse.moveOnHandle(2, QPoint(146, 146));
        withLeftAlone = p.overlay.shpBox.pixelRect();
        mouse.releaseHandle(2, QPoint(146, 146));
        afterRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(withBoth, QRect(100, 100, 41, 31));
    QCOMPARE(withLeftAlone, QRect(100, 100, 52, 52));
    QCOMPARE(OverlayState::took(fixture, QRect(100, 100, 52, 52), afterRelease), QString());
}

// A key may move the corner under a held handle without ending the drag: corner 2 goes from 151 to
// 152, the frame becomes 53 wide, and the next motion brings it back to 52.
void HandleMouseTest::keysDuringADrag()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QPoint handleAfterKey;
    // Starts as the opposite of the expected solid line, so that a reading that was never made
    // cannot pass.
    forms::Shape::Border lineAfterKey = forms::Shape::Border::Dot;
    QRect frameAfterKey;
    QRect frameAfterMotion;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        mouse.drag(frameDraw);
        mouse.pressHandle(2, grips[2]);
        mouse.moveOnHandle(2, QPoint(146, 146));
        // Right moves the current corner 2 one pixel on and lays everything out, the held
        // handle included, with a solid frame.
        fixture.key(Qt::Key_Right);
        handleAfterKey = forms::widgetOf(p.overlay.Node[2])->pos();
        lineAfterKey = p.overlay.shpBox.borderStyle();
        frameAfterKey = p.overlay.shpBox.pixelRect();
        // The pointer has not moved: the next motion puts the corner back where it says.
        mouse.moveOnHandle(2, QPoint(146, 146));
        frameAfterMotion = p.overlay.shpBox.pixelRect();
        mouse.releaseHandle(2, QPoint(146, 146));
        afterRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(handleAfterKey, QPoint(147, 146));
    QCOMPARE(lineAfterKey, forms::Shape::Border::Solid);
    QCOMPARE(frameAfterKey, QRect(100, 100, 53, 52));
    QCOMPARE(frameAfterMotion, QRect(100, 100, 52, 52));
    QCOMPARE(OverlayState::took(fixture, QRect(100, 100, 52, 52), afterRelease), QString());
}

void HandleMouseTest::releaseOnAHandleWithoutAPress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QRect>("frame");
    // A left release lays the frame out on the corners as they are now; another button's
    // release does nothing.
    QTest::newRow("left") << Qt::LeftButton << QRect(5, 4, 76, 57);
    QTest::newRow("right") << Qt::RightButton << QRect(5, 4, 38, 38);
}

// Sends the release straight to the handle's widget, as OverlayMouse would be used for whole
// gestures, and tells from the frame whether the handler laid it out anew.
void HandleMouseTest::releaseOnAHandleWithoutAPress()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QRect, frame);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    bool flagsClear = false;
    QRect frameAfter;
    QVERIFY(fixture.capture([&] {
        // Writing the corners moves nothing on the screen: the frame stays 38 x 38 until something
        // lays it out. From (5, 4) to (80, 60) it then measures 76 x 57.
        p.snap.SelX2 = 80;
        p.snap.SelY2 = 60;
        // Handle 1 of the first selection stands at (37, -1).
        QTest::mouseRelease(
            forms::contentWidgetOf(p.overlay.Node[1]), button, Qt::NoModifier, QPoint(3, 3));
        flagsClear = !p.overlay.NodeHeld && !p.overlay.DrawingBox && !p.overlay.MovingBox;
        frameAfter = p.overlay.shpBox.pixelRect();
        fixture.key(Qt::Key_Escape);
    }));
    QVERIFY(flagsClear);
    QCOMPARE(frameAfter, frame);
}

QTEST_MAIN(HandleMouseTest)
#include "handle_mouse_test.moc"
