#include "OverlayMouse.h"
#include "OverlayState.h"
#include "ProgramFixture.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "overlay/frmFullScr.h"

#include <QTest>
#include <QWidget>

using Path = QList<QPoint>;

namespace {

// The frame (100, 100)-(140, 130), 41 x 31 pixels, drawn with the mouse. Its handle 2 then
// stands at (135, 125), and (139, 129) lies inside it.
const Path frameDraw { { 100, 100 }, { 140, 130 }, { 140, 130 } };
const QPoint handle2 { 139, 129 };

// The gestures that a key or a box may cut short, each started on that frame.
enum class Gesture { Draw, Move, HandleDrag };

// Starts the gesture and leaves its button held: a new frame drawn from (200, 150) to
// (240, 180), the frame carried 100 right and 100 down, or handle 2 dragged until the pointer
// is at (146, 146).
void startGesture(OverlayMouse &mouse, Gesture gesture)
{
    mouse.drag(frameDraw);
    switch (gesture) {
    case Gesture::Draw:
        mouse.press({ 200, 150 });
        mouse.move({ 240, 180 });
        break;
    case Gesture::Move:
        mouse.press({ 120, 115 });
        mouse.move({ 220, 215 });
        break;
    case Gesture::HandleDrag:
        mouse.pressHandle(2, handle2);
        mouse.moveOnHandle(2, { 146, 146 });
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

// How a gesture ends when its release is not the end: a second press quick enough to be the
// second half of a double-click, ENTER or ESC while the button is held, and a release that the
// overlay never sees because a box or another window took the mouse.
class GestureEndingsTest : public QObject
{
    Q_OBJECT

private slots:
    void quickSecondPressIsNotLost_data();
    void quickSecondPressIsNotLost();
    void keyTakesWhatTheFrameShows_data();
    void keyTakesWhatTheFrameShows();
    void unseenReleaseEndsTheGesture_data();
    void unseenReleaseEndsTheGesture();
};

void GestureEndingsTest::quickSecondPressIsNotLost_data()
{
    QTest::addColumn<Path>("before");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QRect>("region");
    // The click outside the frame gives the square (182, 132)-(217, 167); the second press,
    // strictly inside it, carries it 30 right and 20 down.
    QTest::newRow("square of a click, 100 ms later")
        << Path() << QPoint(200, 150) << 100 << QPoint(230, 170) << QRect(212, 152, 36, 36);
    QTest::newRow("square of a click, at once")
        << Path() << QPoint(200, 150) << 1 << QPoint(230, 170) << QRect(212, 152, 36, 36);
    QTest::newRow("square of a click, right button")
        << Path() << QPoint(200, 150) << 100 << QPoint(230, 170) << QRect(212, 152, 36, 36);
    // A click on handle 2 and at once a drag of it: corner 2 five pixels beyond the pointer.
    QTest::newRow("handle clicked, 100 ms later")
        << frameDraw << handle2 << 100 << QPoint(146, 146) << QRect(100, 100, 52, 52);
    QTest::newRow("handle clicked, at once")
        << frameDraw << handle2 << 1 << QPoint(146, 146) << QRect(100, 100, 52, 52);
}

void GestureEndingsTest::quickSecondPressIsNotLost()
{
    QFETCH(Path, before);
    QFETCH(QPoint, click);
    QFETCH(int, gap);
    QFETCH(QPoint, dragTo);
    QFETCH(QRect, region);
    const Qt::MouseButton button
        = QByteArray(QTest::currentDataTag()).contains("right") ? Qt::RightButton : Qt::LeftButton;
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QRect frameWhileHeld;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        OverlayMouse(p.overlay).drag(before);
        WindowMouse mouse(forms::contentWidgetOf(p.overlay.pic));
        mouse.click(click, button);
        mouse.wait(gap);
        mouse.press(click, button);
        mouse.wait(30);
        mouse.move((click + dragTo) / 2);
        mouse.wait(30);
        mouse.move(dragTo);
        frameWhileHeld = p.overlay.shpBox.pixelRect();
        mouse.wait(30);
        mouse.release(dragTo, button);
        afterRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(frameWhileHeld, region);
    QCOMPARE(OverlayState::took(fixture, region, afterRelease), QString());
}

void GestureEndingsTest::keyTakesWhatTheFrameShows_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QRect>("region");
    // While drawing the frame shows the plain distances between the corners, one pixel less
    // each way than the release would leave; that is what is taken.
    QTest::newRow("drawing, return") << Gesture::Draw << Qt::Key_Return << QRect(200, 150, 40, 30);
    QTest::newRow("moving, return") << Gesture::Move << Qt::Key_Return << QRect(200, 200, 41, 31);
    QTest::newRow("dragging a handle, return")
        << Gesture::HandleDrag << Qt::Key_Return << QRect(100, 100, 52, 52);
    // ESC takes nothing, but the next capture starts from the selection the frame showed.
    QTest::newRow("drawing, escape") << Gesture::Draw << Qt::Key_Escape << QRect(200, 150, 41, 31);
    QTest::newRow("moving, escape") << Gesture::Move << Qt::Key_Escape << QRect(200, 200, 41, 31);
    QTest::newRow("dragging a handle, escape")
        << Gesture::HandleDrag << Qt::Key_Escape << QRect(100, 100, 52, 52);
}

void GestureEndingsTest::keyTakesWhatTheFrameShows()
{
    QFETCH(Gesture, gesture);
    QFETCH(Qt::Key, key);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QRect shown;
    QVERIFY(fixture.capture([&] {
        startGesture(mouse, gesture);
        shown = p.overlay.shpBox.pixelRect();
        fixture.key(key);
    }));
    if (key == Qt::Key_Return) {
        QCOMPARE(shown, region);
        QCOMPARE(OverlayState::took(fixture, region), QString());
        return;
    }
    // The next capture lays the selection out afresh, with nothing in progress.
    QRect next;
    QString state;
    QVERIFY(fixture.capture([&] {
        next = OverlayState::selection(p);
        state = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(next, region);
    QCOMPARE(OverlayState::took(fixture, region, state), QString());
}

void GestureEndingsTest::unseenReleaseEndsTheGesture_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QRect>("region");
    // The gesture ends as its release at the last place the overlay saw the pointer would have
    // ended it.
    QTest::newRow("drawing, help box") << Gesture::Draw << true << QRect(200, 150, 41, 31);
    QTest::newRow("moving, help box") << Gesture::Move << true << QRect(200, 200, 41, 31);
    QTest::newRow("dragging a handle, help box")
        << Gesture::HandleDrag << true << QRect(100, 100, 52, 52);
    QTest::newRow("drawing, another window") << Gesture::Draw << false << QRect(200, 150, 41, 31);
    QTest::newRow("moving, another window") << Gesture::Move << false << QRect(200, 200, 41, 31);
    QTest::newRow("dragging a handle, another window")
        << Gesture::HandleDrag << false << QRect(100, 100, 52, 52);
}

void GestureEndingsTest::unseenReleaseEndsTheGesture()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, box);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QString afterEnd;
    QRect selectionAfterEnd;
    QRect afterMotion;
    QString afterRelease;
    QVERIFY(fixture.capture([&] {
        // The overlay must have the activation before another window can take it from it; on
        // a busy machine the window system hands it over a little after the overlay shows.
        QTRY_VERIFY(forms::widgetOf(p.overlay)->isActiveWindow());
        startGesture(mouse, gesture);
        if (box) {
            // F1's help box; the button is let go while it is up, and the overlay never hears.
            fixture.key(Qt::Key_F1);
        } else {
            // Another window of the program comes up over the overlay and takes the activation.
            QWidget other;
            other.setWindowModality(Qt::ApplicationModal);
            other.resize(50, 50);
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!forms::widgetOf(p.overlay)->isActiveWindow());
        }
        afterEnd = OverlayState::settled(p);
        selectionAfterEnd = OverlayState::selection(p);
        // Plain pointer moves over the picture and the handle no longer drag anything.
        QTest::mouseMove(forms::contentWidgetOf(p.overlay.pic), { 300, 250 });
        QTest::mouseMove(forms::contentWidgetOf(p.overlay.Node[2]), { 40, 30 });
        afterMotion = OverlayState::selection(p);
        mouse.release({ 300, 250 });
        afterRelease = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    // The greeting, and the help box where one came up.
    QCOMPARE(fixture.boxes.size(), box ? 2 : 1);
    QCOMPARE(afterEnd, QString());
    QCOMPARE(selectionAfterEnd, region);
    QCOMPARE(afterMotion, region);
    QCOMPARE(OverlayState::took(fixture, region, afterRelease), QString());
}

QTEST_MAIN(GestureEndingsTest)
#include "gesture_endings_test.moc"
