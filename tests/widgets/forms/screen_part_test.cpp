#include "ProgramFixture.h"
#include "forms/TestingWidgets.h"

#include "forms/ScreenPart.h"
#include "snap/Snap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

QImage pictureOf(const Program &program) { return program.main.picS.picture(); }

// One capture through a part that shows the overlay's picture from the desktop's (200, 100) on:
// a drag from (250, 140) to (300, 180) on it, then Return. `pointerRatio` is how many device
// pixels one of the pointer's pixels counts. Returns what the part showed, counted in device
// pixels, or a null image where the capture did not run.
QImage markThroughAPart(ProgramFixture &fixture, int pointerRatio)
{
    Program &p = *fixture.program;
    QImage shown;
    const bool ran = fixture.capture([&] {
        forms::ScreenPart part(p.overlay, forms::widgetOf(p.overlay.pic));
        // pic stands one pixel up and to the left of the desktop's corner.
        part.showOn(QGuiApplication::primaryScreen(), QPoint(201, 101));
        if (!QTest::qWaitForWindowExposed(&part))
            return;
        shown = part.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        QTest::mousePress(&part, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40) / pointerRatio);
        QTest::mouseMove(&part, QPoint(80, 60) / pointerRatio);
        QTest::mouseMove(&part, QPoint(100, 80) / pointerRatio);
        QTest::mouseRelease(&part, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80) / pointerRatio);
        QTest::keyClick(&part, Qt::Key_Return);
        part.hidePart();
    });
    return ran ? shown : QImage();
}

} // namespace

// The part windows that show the overlay's desktop on outputs of their own, during a capture of
// the whole program.
class ScreenPartTest : public QObject
{
    Q_OBJECT

private slots:
    void partOnAnotherOutputShowsAndHandsOnInput();
    void partShowsOnePicturePixelOnEachDevicePixel();
    void partOverEveryOutputShowsEachAndKeepsADragAcross();
};

void ScreenPartTest::partOnAnotherOutputShowsAndHandsOnInput()
{
    // Where each output needs a window of its own, a part shows the overlay's picture from a
    // point of the desktop on, and what the user does on it reaches the overlay's controls at
    // the same desktop pixels.
    ProgramFixture fixture;
    fixture.start();
    const QImage shown = markThroughAPart(fixture, 1);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.copy(0, 0, 150, 150), fixture.desktop.copy(200, 100, 150, 150));
    QCOMPARE(fixture.program->snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(*fixture.program), fixture.desktop.copy(QRect(250, 140, 51, 41)));
}

void ScreenPartTest::partShowsOnePicturePixelOnEachDevicePixel()
{
    // Qt scales a window by its output's device pixel ratio even with its own scaling switched
    // off; a part still shows each picture pixel on one device pixel, and the pointer, which
    // comes in logical pixels, marks in picture pixels. The test also runs on a screen of ratio
    // 2, where the same desktop pixels as on the plain screen are marked.
    ProgramFixture fixture;
    fixture.start();
    const int ratio = qRound(QGuiApplication::primaryScreen()->devicePixelRatio());
    const QImage shown = markThroughAPart(fixture, ratio);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), QGuiApplication::primaryScreen()->geometry().size() * ratio);
    QCOMPARE(shown.copy(0, 0, 150, 150), fixture.desktop.copy(200, 100, 150, 150));
    QCOMPARE(fixture.program->snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(*fixture.program), fixture.desktop.copy(QRect(250, 140, 51, 41)));
}

void ScreenPartTest::partOverEveryOutputShowsEachAndKeepsADragAcross()
{
    // Where the window system lets one window stand over several outputs, one part spans them
    // all and shows each output's piece of the desktop where it lies; a drag that goes from one
    // output onto the other in small steps, as a hand moves a mouse, is one drag to its end.
    // The test runs on two screens side by side (see CMakeLists.txt).
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() != 2)
        QSKIP("needs two screens");
    const QRect desktop = screens[0]->geometry().united(screens[1]->geometry());
    ProgramFixture fixture(desktop.size());
    fixture.start();
    Program &p = *fixture.program;
    const int seam = screens[1]->geometry().left();
    QImage shown;
    QVERIFY(fixture.capture([&] {
        forms::ScreenPart part(p.overlay, forms::widgetOf(p.overlay.pic));
        // pic stands one pixel up and to the left of the desktop's corner.
        part.spanAll(screens[0], QPoint(1, 1), 1);
        QVERIFY(QTest::qWaitForWindowExposed(&part));
        shown = part.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint from(seam - 40, 200);
        const QPoint to(seam + 60, 260);
        QTest::mousePress(&part, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(&part, from + (to - from) * step / 20);
        QTest::mouseRelease(&part, Qt::LeftButton, Qt::NoModifier, to);
        QTest::keyClick(&part, Qt::Key_Return);
        part.hidePart();
    }));
    QCOMPARE(shown.size(), desktop.size());
    // Both outputs' pieces, away from the first selection's frame in the corner.
    QCOMPARE(
        shown.copy(seam - 200, 100, 400, 300), fixture.desktop.copy(seam - 200, 100, 400, 300));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(QRect(seam - 40, 200, 101, 61)));
}

QTEST_MAIN(ScreenPartTest)
#include "screen_part_test.moc"
