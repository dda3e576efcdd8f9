#include "OverlayState.h"
#include "ProgramFixture.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "overlay/WindowPick.h"
#include "overlay/frmFullScr.h"
#include "platform/windowsystem/WindowPlaces.h"

#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <optional>

using Outline = std::optional<QRect>;

Q_DECLARE_METATYPE(Outline)

namespace {

// On the 400 x 300 desktop, topmost first: a dialog over an editor, a terminal reaching beyond
// the screen's right and bottom edges, and a panel beyond its top and left edges beneath the
// editor.
const QList<QRect> windows { QRect(150, 100, 100, 80), QRect(30, 30, 270, 200),
    QRect(300, 200, 200, 200), QRect(-20, -10, 100, 40) };
// The first selection, (5, 4) to (42, 41).
const QRect firstSelection(5, 4, 38, 38);

Outline outlined(const Program &p)
{
    const forms::Shape &outline = p.overlay.aids().windowPick().outline();
    return outline.isVisible() ? Outline(outline.pixelRect()) : Outline();
}

} // namespace

// Picking a window on the real overlay: W, the topmost window under the pointer outlined, and a
// left click that makes the frame that window's rectangle, cut to the screen. The windows stand
// in for the ones the window system gives at the grab.
class WindowPickTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { platform::WindowPlaces::uninstall(); }
    void clickPicksTheWindow_data();
    void clickPicksTheWindow();
    void pickedFrameIsAdjustedAsUsual();
    void secondWEndsThePick();
    void noWindowPlacesShowsTheNote();
};

void WindowPickTest::clickPicksTheWindow_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Outline>("outline");
    QTest::addColumn<QRect>("frame");
    const Qt::MouseButton left = Qt::LeftButton;
    QTest::newRow("topmost of two overlapping")
        << QPoint(200, 140) << left << Outline(windows[0]) << windows[0];
    QTest::newRow("the lower one beside it")
        << QPoint(60, 200) << left << Outline(windows[1]) << windows[1];
    QTest::newRow("partly off the screen: cut to it")
        << QPoint(350, 250) << left << Outline(QRect(300, 200, 100, 100))
        << QRect(300, 200, 100, 100);
    QTest::newRow("beyond the top and left edges")
        << QPoint(60, 20) << left << Outline(QRect(0, 0, 80, 30)) << QRect(0, 0, 80, 30);
    // The first selection's handle 2 stands on (42, 41), over the editor.
    QTest::newRow("under a handle") << QPoint(42, 41) << left << Outline(windows[1]) << windows[1];
    QTest::newRow("outside every window: nothing changes")
        << QPoint(380, 20) << left << Outline() << firstSelection;
    QTest::newRow("the right button ends the pick without one")
        << QPoint(200, 140) << Qt::RightButton << Outline(windows[0]) << firstSelection;
}

void WindowPickTest::clickPicksTheWindow()
{
    QFETCH(QPoint, point);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QRect, frame);
    platform::WindowPlaces::install(windows);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    Outline shown;
    bool onAfter = true;
    QString settled;
    QVERIFY(fixture.capture([&] {
        WindowMouse mouse(forms::contentWidgetOf(p.overlay.pic));
        mouse.move(QPoint(100, 250));
        fixture.key(Qt::Key_W);
        mouse.move(point);
        shown = outlined(p);
        mouse.click(point, button);
        onAfter = p.overlay.aids().windowPick().isOn() || outlined(p).has_value();
        settled = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QTEST(shown, "outline");
    QVERIFY(!onAfter);
    QVERIFY2(settled.isEmpty(), qPrintable(settled));
    QCOMPARE(OverlayState::selection(p), frame);
    QCOMPARE(
        p.main.picS.picture().convertToFormat(QImage::Format_RGB32), fixture.desktop.copy(frame));
}

void WindowPickTest::pickedFrameIsAdjustedAsUsual()
{
    platform::WindowPlaces::install(windows);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        WindowMouse mouse(forms::contentWidgetOf(p.overlay.pic));
        fixture.key(Qt::Key_W);
        mouse.click(QPoint(200, 140));
        // The current handle is still 0: Right takes a column off the left.
        fixture.key(Qt::Key_Right);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(OverlayState::selection(p), QRect(151, 100, 99, 80));
    QCOMPARE(p.main.picS.picture().convertToFormat(QImage::Format_RGB32),
        fixture.desktop.copy(151, 100, 99, 80));
}

void WindowPickTest::secondWEndsThePick()
{
    platform::WindowPlaces::install(windows);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    Outline whileOn;
    QVERIFY(fixture.capture([&] {
        WindowMouse mouse(forms::contentWidgetOf(p.overlay.pic));
        fixture.key(Qt::Key_W);
        mouse.move(QPoint(210, 150));
        whileOn = outlined(p);
        fixture.key(Qt::Key_W);
        // A click is a click again: the 36 x 36 frame around it.
        mouse.click(QPoint(200, 140));
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(whileOn, Outline(windows[0]));
    QCOMPARE(OverlayState::selection(p), QRect(182, 122, 36, 36));
}

void WindowPickTest::noWindowPlacesShowsTheNote()
{
    platform::WindowPlaces::install(std::nullopt);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    const overlay::WindowPick &pick = p.overlay.aids().windowPick();
    QRect note;
    QPoint readout;
    QString caption;
    bool onAfterW = true;
    bool noteAfterKey = true;
    QRect frameAfterW;
    QVERIFY(fixture.capture([&] {
        WindowMouse mouse(forms::contentWidgetOf(p.overlay.pic));
        mouse.move(QPoint(200, 140));
        fixture.key(Qt::Key_W);
        note = pick.noteShown() ? forms::widgetOf(pick.note())->geometry() : QRect();
        readout = forms::widgetOf(p.overlay.lblSize)->pos();
        caption = p.overlay.lblSize.caption();
        onAfterW = pick.isOn();
        frameAfterW = OverlayState::selection(p);
        fixture.key(Qt::Key_Right);
        noteAfterKey = pick.noteShown();
        // The click is no pick.
        mouse.click(QPoint(200, 140));
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(note.topLeft(), readout);
    QVERIFY(note.width() > 30);
    QCOMPARE(caption, QStringLiteral(" 38 x 38 "));
    QVERIFY(!onAfterW);
    QCOMPARE(frameAfterW, firstSelection);
    QVERIFY(!noteAfterKey);
    QCOMPARE(OverlayState::selection(p), QRect(182, 122, 36, 36));
}

QTEST_MAIN(WindowPickTest)
#include "window_pick_test.moc"
