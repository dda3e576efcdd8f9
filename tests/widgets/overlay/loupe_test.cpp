/*
 * Checks where the loupe stands, what it shows, when it is on and that it leaves the marking
 * untouched. A test opens the overlay through ProgramFixture's capture, switches the loupe with Z,
 * moves the pointer or a corner, and reads the loupe before Return or Escape closes the overlay.
 * The on or off state outlives a capture within one fixture, so in tests with several captures Z
 * has to be pressed with the state left by the previous one in mind. AidsLook compares the loupe
 * with the fixture's desktop picture.
 */
#include "AidsLook.h"
#include "OverlayMouse.h"
#include "OverlayState.h"
#include "ProgramFixture.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"
#include "support/PaintMeter.h"

#include "overlay/LoupePlacement.h"
#include "overlay/frmFullScr.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

namespace {

// Taken from the placement code itself, so that the expected places follow when the distance is
// changed there.
constexpr int gap = overlay::LoupePlacement::gap;

// The geometry is relative to the view's parent widget; the tests compare it directly with points
// on the picture.
QRect loupePlace(const Program &p)
{
    return forms::widgetOf(p.overlay.aids().loupe().view())->geometry();
}

// Qt calls a widget visible only while its ancestors are visible too, so this has to be asked
// during a capture; after it the answer would say nothing about the loupe.
bool loupeShown(const Program &p)
{
    return forms::widgetOf(p.overlay.aids().loupe().view())->isVisible();
}

} // namespace

// The loupe on the real overlay: key Z shows the frozen picture around the point being marked,
// enlarged, with its position and colour, beside the point and wholly on its output; C copies the
// colour. The desktop fills the offscreen screen, so that the loupe's place is the one the user
// sees.
class LoupeTest : public QObject
{
    Q_OBJECT

private slots:
    void standsBesideThePoint_data();
    void standsBesideThePoint();
    void showsThePixelsAroundThePoint_data();
    void showsThePixelsAroundThePoint();
    void followsTheCornerAKeyMoves();
    void offUntilAskedAndKeptForTheNextCapture();
    void copiesTheColourWithC();
    void changesNothingThatIsTaken();
    void motionRepaintsOnlyWhatTheLoupeUncovers();
    void staysOnThePointsOutput();
};

// The loupe goes right of and below the point where there is room and changes sides separately in
// each direction. The desktop's last column is 799 and its last row 599.
void LoupeTest::standsBesideThePoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("below");
    QTest::newRow("middle") << QPoint(400, 300) << true << true;
    QTest::newRow("top-left corner") << QPoint(0, 0) << true << true;
    QTest::newRow("top edge") << QPoint(400, 0) << true << true;
    QTest::newRow("top-right corner") << QPoint(799, 0) << false << true;
    QTest::newRow("right edge") << QPoint(799, 300) << false << true;
    QTest::newRow("bottom-right corner") << QPoint(799, 599) << false << false;
    QTest::newRow("bottom edge") << QPoint(400, 599) << true << false;
    QTest::newRow("bottom-left corner") << QPoint(0, 599) << true << false;
    QTest::newRow("left edge") << QPoint(0, 300) << true << true;
    // Not only the edge itself changes the side: from x 700 just 99 columns are left, too few for
    // the gap and the loupe together. The next row does the same with the 99 rows below y 500.
    QTest::newRow("near the right edge") << QPoint(700, 300) << false << true;
    QTest::newRow("near the bottom edge") << QPoint(400, 500) << true << false;
}

// Measures from the point to the loupe's nearer edges. For (799, 599) these are right() at 799 -
// gap and bottom() at 599 - gap; QRect counts both as the last pixel inside.
void LoupeTest::standsBesideThePoint()
{
    QFETCH(QPoint, point);
    QFETCH(bool, right);
    QFETCH(bool, below);
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    QRect place;
    QString wrong;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        // Gives the loupe a first point, so that it is already up when the pointer goes to the
        // tested one and has to move there.
        pointer.move(QPoint(300, 200));
        fixture.key(Qt::Key_Z);
        pointer.move(point);
        // Lets the pending events, repaints among them, be handled before the loupe is looked at.
        QCoreApplication::processEvents();
        place = loupePlace(p);
        wrong = AidsLook::loupeDisagreement(p, fixture.desktop);
        fixture.key(Qt::Key_Escape);
    }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(QRect(0, 0, 800, 600).contains(place));
    QCOMPARE(right ? place.left() : place.right(), point.x() + (right ? gap : -gap));
    QCOMPARE(below ? place.top() : place.bottom(), point.y() + (below ? gap : -gap));
}

// At the corners and the edge a part of the surroundings lies outside the desktop, where there is
// no pixel to enlarge.
void LoupeTest::showsThePixelsAroundThePoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("middle") << QPoint(321, 123);
    QTest::newRow("top-left corner") << QPoint(0, 0);
    QTest::newRow("three pixels in from the corner") << QPoint(3, 3);
    QTest::newRow("top-right corner") << QPoint(799, 0);
    QTest::newRow("bottom-left corner") << QPoint(0, 599);
    QTest::newRow("bottom-right corner") << QPoint(799, 599);
    QTest::newRow("right edge") << QPoint(799, 250);
}

// Here Z comes before the first pointer move, so the loupe has to start with the tested point. The
// picture it shows and the colour it names are checked separately.
void LoupeTest::showsThePixelsAroundThePoint()
{
    QFETCH(QPoint, point);
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    QString wrong;
    QString colour;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        fixture.key(Qt::Key_Z);
        pointer.move(point);
        QCoreApplication::processEvents();
        wrong = AidsLook::loupeDisagreement(p, fixture.desktop);
        colour = p.overlay.aids().loupe().colourText();
        fixture.key(Qt::Key_Escape);
    }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(colour, AidsLook::colourName(fixture.desktop.pixel(point)));
}

// The loupe follows whichever moved last, the pointer or the current corner. Each step alternates
// or continues between the two, and the point is noted after it.
void LoupeTest::followsTheCornerAKeyMoves()
{
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QList<std::optional<QPoint>> points;
    QString wrong;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        mouse.drag({ { 100, 100 }, { 200, 150 }, { 200, 150 } });
        pointer.move(QPoint(500, 400));
        fixture.key(Qt::Key_Z);
        points << p.overlay.aids().loupe().point();
        // The current handle is 0, at (100, 100); Right moves it to (101, 100).
        fixture.key(Qt::Key_Right);
        points << p.overlay.aids().loupe().point();
        // Tab makes handle 1 current, at (200, 100); Down with Shift then moves that corner ten
        // pixels, to (200, 110).
        fixture.key(Qt::Key_Tab);
        fixture.key(Qt::Key_Down, Qt::ShiftModifier);
        points << p.overlay.aids().loupe().point();
        wrong = AidsLook::loupeDisagreement(p, fixture.desktop);
        pointer.move(QPoint(600, 300));
        points << p.overlay.aids().loupe().point();
        fixture.key(Qt::Key_Escape);
    }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QList<std::optional<QPoint>> expected { QPoint(500, 400), QPoint(101, 100),
        QPoint(200, 110), QPoint(600, 300) };
    QCOMPARE(points, expected);
}

// Notes the visibility at six moments over three captures. The first ends with Escape while the
// loupe is on and the second with Return while it is off, and either state must be found again by
// the capture after it.
void LoupeTest::offUntilAskedAndKeptForTheNextCapture()
{
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    QList<bool> shown;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        pointer.move(QPoint(300, 200));
        shown << loupeShown(p);
        fixture.key(Qt::Key_Z);
        shown << loupeShown(p);
        fixture.key(Qt::Key_Escape);
    }));
    // On at the next capture: it waits for the point, then follows it.
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        shown << loupeShown(p);
        pointer.move(QPoint(310, 210));
        shown << loupeShown(p);
        fixture.key(Qt::Key_Z);
        shown << loupeShown(p);
        fixture.key(Qt::Key_Return);
    }));
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        pointer.move(QPoint(320, 220));
        shown << loupeShown(p);
        fixture.key(Qt::Key_Escape);
    }));
    // The third value is false although the loupe is on, because the pointer has not yet given it
    // a point in that capture.
    const QList<bool> expected { false, true, false, true, false, false };
    QCOMPARE(shown, expected);
}

// Uses the clipboard as the witness: a known text goes in first, so that a C that does nothing can
// be told from one that copies.
void LoupeTest::copiesTheColourWithC()
{
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    QClipboard *clipboard = QGuiApplication::clipboard();
    QStringList texts;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        clipboard->setText(QStringLiteral("before"));
        // Without the loupe C is no key of the overlay's.
        pointer.move(QPoint(123, 45));
        fixture.key(Qt::Key_C);
        texts << clipboard->text();
        fixture.key(Qt::Key_Z);
        fixture.key(Qt::Key_C);
        texts << clipboard->text();
        pointer.move(QPoint(600, 500));
        // C with Ctrl held must copy as well, and from the new point, not the colour copied
        // before.
        fixture.key(Qt::Key_C, Qt::ControlModifier);
        texts << clipboard->text();
        fixture.key(Qt::Key_Escape);
    }));
    const QStringList expected { QStringLiteral("before"),
        AidsLook::colourName(fixture.desktop.pixel(123, 45)),
        AidsLook::colourName(fixture.desktop.pixel(600, 500)) };
    QCOMPARE(texts, expected);
    // The colour is copied as text alone, with no picture beside it.
    QVERIFY(!clipboard->mimeData()->hasImage());
}

// Runs both rounds in one fixture. The selection is put back after each, since the region taken in
// the first would otherwise be the start of the second.
void LoupeTest::changesNothingThatIsTaken()
{
    // The same marking with the loupe off and on: the same frame, handles, readout and picture.
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QList<QList<QPoint>> marks;
    QStringList captions;
    QList<QImage> pictures;
    for (const bool loupe : { false, true }) {
        QVERIFY(fixture.capture([&] {
            WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
            if (loupe)
                fixture.key(Qt::Key_Z);
            mouse.drag({ { 150, 120 }, { 300, 200 }, { 420, 330 }, { 420, 330 } });
            // Moves corner 0 from x 150 to 149, so the region runs from (149, 120) to (420, 330),
            // which is 272 x 211.
            fixture.key(Qt::Key_Left);
            pointer.move(QPoint(430, 340));
            // Guards the comparison itself: had Z not brought the loupe up, both rounds would be
            // the same and prove nothing.
            QCOMPARE(loupeShown(p), loupe);
            marks << OverlayState::marks(p);
            captions << p.overlay.lblSize.caption();
            fixture.key(Qt::Key_Return);
        }));
        pictures << p.main.picS.picture().convertToFormat(QImage::Format_RGB32);
        // The next capture starts from the same selection.
        p.snap.SelX1 = 5;
        p.snap.SelY1 = 4;
        p.snap.SelX2 = 42;
        p.snap.SelY2 = 41;
    }
    QCOMPARE(marks[1], marks[0]);
    QCOMPARE(captions[1], captions[0]);
    QCOMPARE(pictures[0], fixture.desktop.copy(149, 120, 272, 211));
    QCOMPARE(pictures[1], pictures[0]);
}

// Adds up the area the picture repaints over 50 diagonal steps. A step uncovers width + height - 1
// pixels, as the two strips share a corner; repainting the whole loupe's place would cost width
// times height.
void LoupeTest::motionRepaintsOnlyWhatTheLoupeUncovers()
{
    ProgramFixture fixture(QSize(800, 600));
    fixture.start();
    Program &p = *fixture.program;
    PaintMeter meter;
    constexpr int motions = 50;
    qint64 area = 0;
    QSize loupe;
    QVERIFY(fixture.capture([&] {
        WindowMouse pointer(forms::contentWidgetOf(p.overlay.pic));
        fixture.key(Qt::Key_Z);
        pointer.move(QPoint(300, 200));
        QCoreApplication::processEvents();
        loupe = loupePlace(p).size();
        QWidget *picture = forms::contentWidgetOf(p.overlay.pic);
        // Installed only after the loupe has been shown and painted once, so that its first
        // appearance is not counted.
        picture->installEventFilter(&meter);
        for (int i = 1; i <= motions; ++i) {
            pointer.move(QPoint(300 + i, 200 + i));
            // Each step's repaint has to happen before the next step, otherwise Qt could merge
            // several into one and the average would mean nothing.
            QCoreApplication::processEvents();
        }
        // Comes off before Escape, so that repaints from closing the overlay stay out of the sum.
        picture->removeEventFilter(&meter);
        area = meter.area;
        fixture.key(Qt::Key_Escape);
    }));
    // The picture beneath repaints only where the loupe was and no longer is: with each motion
    // one pixel down and to the right, a strip one pixel wide along two of its sides.
    QVERIFY2(area > 0 && area / motions <= loupe.width() + loupe.height(),
        qPrintable(QString::number(area)));
}

void LoupeTest::staysOnThePointsOutput()
{
    // Run once more on two outputs side by side, 320 x 240 each (see CMakeLists.txt).
    if (QGuiApplication::screens().size() < 2)
        QSKIP("needs the two-output screen configuration");
    ProgramFixture fixture(QSize(640, 240));
    fixture.start();
    Program &p = *fixture.program;
    QList<QRect> places;
    QString wrong;
    // The offscreen platform's full-screen window stands on the first output alone, so the
    // loupe is taken to each point by the keys: it shows the current corner after a key.
    bool first = true;
    // Corner 0, the current one, is put on the point before the capture starts. The first two
    // points lie 20 pixels apart on either side of the boundary at x 320.
    for (const QPoint point : { QPoint(310, 20), QPoint(330, 20), QPoint(630, 230) }) {
        p.snap.SelX1 = point.x();
        p.snap.SelY1 = point.y();
        p.snap.SelX2 = point.x() - 30;
        p.snap.SelY2 = point.y() - 30;
        QVERIFY(fixture.capture([&] {
            // Z is pressed in the first capture alone: the loupe stays on for the following ones,
            // and a second Z would switch it off.
            if (first)
                fixture.key(Qt::Key_Z);
            first = false;
            // Select moves no corner.
            fixture.key(Qt::Key_Select);
            places << loupePlace(p);
            if (wrong.isEmpty())
                wrong = AidsLook::loupeDisagreement(p, fixture.desktop);
            fixture.key(Qt::Key_Escape);
        }));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QRect left(0, 0, 320, 240);
    const QRect right(320, 0, 320, 240);
    // Near the edge between the outputs the loupe stays on the point's own one.
    QVERIFY(left.contains(places[0]));
    // Right of x 310 only nine columns remain on the first output, so the loupe goes to the left,
    // although the desktop as a whole goes on to x 639.
    QCOMPARE(places[0].right(), 310 - gap);
    QVERIFY(right.contains(places[1]));
    QCOMPARE(places[1].left(), 330 + gap);
    QVERIFY(right.contains(places[2]));
    QCOMPARE(places[2].right(), 630 - gap);
    QCOMPARE(places[2].bottom(), 230 - gap);
}

QTEST_MAIN(LoupeTest)
#include "loupe_test.moc"
