#include "ProgramFixture.h"
#include "UnreadableScreen.h"
#include "forms/TestingWidgets.h"

#include "forms/DesktopMarker.h"
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageScreenSource.h"
#include "snap/Snap.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QImage pictureOf(const Program &program) { return program.main.picS.picture(); }

QRect selectionOf(const Program &program)
{
    const Snap &snap = program.snap;
    return QRect(snap.SelX1, snap.SelY1, snap.SelWidth, snap.SelHeight);
}

// What the desktop looks like once the countdown has begun: another picture than the one the
// overlay froze, so that a picture taken from the frozen one shows at once.
QImage changedDesktop(const QImage &desktop) { return desktop.mirrored(true, true); }

// Runs `step` every few milliseconds while a run goes on, from inside its event loops.
class Watch
{
public:
    explicit Watch(std::function<void()> step)
        : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_step(); });
        m_timer.start(5);
    }

private:
    std::function<void()> m_step;
    QTimer m_timer;
};

} // namespace

// T on the overlay: the countdown beside the region on the live desktop, and the region taken
// from the live screen once it has run, or nothing taken where the user presses the countdown.
class CountdownTest : public QObject
{
    Q_OBJECT

private slots:
    void regionIsTakenLiveAfterTheCountdown_data();
    void regionIsTakenLiveAfterTheCountdown();
    void markerOutlinesTheRegionAndLeavesTheInputToOthers();
    void pressOnTheCountdownTakesNothing();
    void countdownKeyIsT_data();
    void countdownKeyIsT();
    void desktopUnreadableAfterTheCountdownIsReported();
    void startRegionIsTheFirstFrame_data();
    void startRegionIsTheFirstFrame();
    void commandLineRunShowsNeitherGreetingNorMainWindow_data();
    void commandLineRunShowsNeitherGreetingNorMainWindow();
    void commandLineRunTellsWhyTheDesktopCouldNotBeRead();
};

void CountdownTest::regionIsTakenLiveAfterTheCountdown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("three seconds unless told") << 0 << QStringList { "3", "2", "1" };
    QTest::newRow("one second") << 1 << QStringList { "1" };
}

void CountdownTest::regionIsTakenLiveAfterTheCountdown()
{
    QFETCH(int, seconds);
    QFETCH(QStringList, captions);
    ProgramFixture fixture;
    Program &p = *fixture.program;
    if (seconds > 0)
        p.snap.CountdownSeconds = seconds;
    fixture.start();
    const QImage live = changedDesktop(fixture.desktop);
    QStringList shown;
    QElapsedTimer clock;
    Watch watch([&] {
        const forms::DesktopMarker &marker = p.capture.countdown().marker();
        if (!marker.isShown())
            return;
        // While the countdown runs the overlay is gone, the main window stays away and the
        // desktop lives on.
        QVERIFY(!p.overlay.isVisible());
        QCOMPARE(p.main.windowState(), forms::WindowState::Minimized);
        if (shown.isEmpty())
            platform::installScreenSource(std::make_unique<platform::ImageScreenSource>(live));
        if (shown.isEmpty() || shown.last() != marker.caption())
            shown << marker.caption();
    });
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right, Qt::ControlModifier);
        clock.start();
        fixture.key(Qt::Key_T);
    }));
    const qint64 took = clock.elapsed();
    QCOMPARE(shown, captions);
    QVERIFY2(took >= 1000 * captions.size(), qPrintable(QString::number(took)));
    QVERIFY(!p.capture.countdown().marker().isShown());
    // Taken as ENTER takes it, but from the desktop as it was when the time was up.
    QCOMPARE(selectionOf(p), QRect(6, 4, 38, 38));
    QCOMPARE(pictureOf(p), live.copy(6, 4, 38, 38));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(p.snap.HasPicture, Snap::True);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    QCOMPARE(p.main.lblAfm.caption(), QStringLiteral(" 38 x 38"));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!p.capture.isRunning());
}

void CountdownTest::markerOutlinesTheRegionAndLeavesTheInputToOthers()
{
    ProgramFixture fixture(QSize(640, 480));
    Program &p = *fixture.program;
    p.snap.CountdownSeconds = 1;
    fixture.start();
    const forms::DesktopMarker &marker = p.capture.countdown().marker();
    bool looked = false;
    Watch watch([&] {
        if (looked || !marker.isShown())
            return;
        looked = true;
        const QWidget *caption = forms::captionOf(marker);
        // The outline is a ring two pixels wide just outside the region (38 x 38 at (105, 4)),
        // in four windows, one for each side, none of them over the region.
        const QRect ring(103, 2, 42, 42);
        const QRect sides[]
            = { { 103, 2, 42, 2 }, { 103, 42, 42, 2 }, { 103, 4, 2, 38 }, { 143, 4, 2, 38 } };
        QRect outline;
        for (int side = 0; side < 4; ++side) {
            QCOMPARE(forms::outlineOf(marker, side)->geometry(), sides[side]);
            outline = outline.united(sides[side]);
        }
        QCOMPARE(outline, ring);
        // Dark outside, light inside.
        const QImage top = forms::outlineOf(marker, 0)->grab().toImage();
        QCOMPARE(top.pixel(10, 0), qRgb(0, 0, 0));
        QCOMPARE(top.pixel(10, 1), qRgb(255, 255, 255));
        QCOMPARE(top.pixel(0, 1), qRgb(0, 0, 0));
        const QImage right = forms::outlineOf(marker, 3)->grab().toImage();
        QCOMPARE(right.pixel(0, 10), qRgb(255, 255, 255));
        QCOMPARE(right.pixel(1, 10), qRgb(0, 0, 0));
        // The caption stands right of the outline, level with its top, clear of it.
        QCOMPARE(caption->geometry().topLeft(), QPoint(145 + 4, 2));
        QVERIFY(!caption->geometry().intersects(ring));
        QCOMPARE(marker.clientRectOnScreen(), caption->geometry());
        QCOMPARE(marker.frameRectOnScreen(), ring.united(caption->geometry()));
        // Every press and key goes through the outline to the windows below; the caption takes
        // a press, never the keyboard; and nothing of the program holds the input any more.
        QVERIFY(!caption->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QList<const QWidget *> windows { caption };
        for (int side = 0; side < 4; ++side) {
            const QWidget *part = forms::outlineOf(marker, side);
            QVERIFY(part->windowFlags().testFlag(Qt::WindowTransparentForInput));
            windows << part;
        }
        for (const QWidget *window : windows) {
            QVERIFY(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            QVERIFY(window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
            QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        }
        QVERIFY(!QWidget::keyboardGrabber());
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(caption->font().bold());
    });
    QVERIFY(fixture.capture([&] {
        // The whole frame 100 pixels to the right, away from the screen's edge.
        for (int step = 0; step < 10; ++step)
            fixture.key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        fixture.key(Qt::Key_T);
    }));
    QVERIFY(looked);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(105, 4, 38, 38));
}

void CountdownTest::pressOnTheCountdownTakesNothing()
{
    ProgramFixture fixture;
    Program &p = *fixture.program;
    fixture.start();
    QElapsedTimer clock;
    bool pressed = false;
    Watch watch([&] {
        const forms::DesktopMarker &marker = p.capture.countdown().marker();
        if (pressed || !marker.isShown() || clock.elapsed() < 300)
            return;
        pressed = true;
        QTest::mouseClick(forms::captionOf(marker), Qt::LeftButton);
    });
    QVERIFY(fixture.capture([&] {
        clock.start();
        fixture.key(Qt::Key_T);
    }));
    QVERIFY(pressed);
    // As after ESC: nothing taken, the main window back, and all of it at once.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!p.capture.countdown().marker().isShown());
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(p.snap.HasPicture, Snap::False);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    QCOMPARE(p.main.width(), 2655.0);
    QCOMPARE(p.main.height(), 1200.0);
    QVERIFY(!QGuiApplication::overrideCursor());

    // The next capture is an ordinary one.
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    QCOMPARE(pictureOf(p), fixture.desktop.copy(5, 4, 38, 38));
}

void CountdownTest::countdownKeyIsT_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("countsDown");
    QTest::newRow("T") << int(Qt::Key_T) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+T") << int(Qt::Key_T) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Alt+T") << int(Qt::Key_T) << int(Qt::ControlModifier | Qt::AltModifier)
                                << true;
    QTest::newRow("R") << int(Qt::Key_R) << int(Qt::NoModifier) << false;
}

void CountdownTest::countdownKeyIsT()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, countsDown);
    ProgramFixture fixture;
    Program &p = *fixture.program;
    p.snap.CountdownSeconds = 1;
    fixture.start();
    bool counted = false;
    Watch watch([&] { counted = counted || p.capture.countdown().marker().isShown(); });
    bool stillShown = false;
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        stillShown = p.overlay.isVisible();
        if (stillShown)
            fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(counted, countsDown);
    QCOMPARE(stillShown, !countsDown);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(5, 4, 38, 38));
}

void CountdownTest::desktopUnreadableAfterTheCountdownIsReported()
{
    ProgramFixture fixture;
    Program &p = *fixture.program;
    p.snap.CountdownSeconds = 1;
    fixture.start();
    Watch watch([&] {
        if (p.capture.countdown().marker().isShown())
            platform::installScreenSource(
                std::make_unique<UnreadableScreen>(QSize(400, 300), QStringLiteral("拒绝")));
    });
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_T); }));
    // A failed read is never a picture: the user is told, and the main window comes back.
    QCOMPARE(fixture.boxes.size(), 2);
    QCOMPARE(fixture.boxes.last().text, QStringLiteral("无法读取桌面，没有截取任何图片。\n\n拒绝"));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(p.snap.HasPicture, Snap::False);
    QVERIFY(pictureOf(p).isNull());
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void CountdownTest::startRegionIsTheFirstFrame_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("on the screen") << QRect(100, 50, 120, 80) << QRect(100, 50, 120, 80);
    QTest::newRow("clipped at the top left") << QRect(-20, -10, 60, 40) << QRect(0, 0, 40, 30);
    QTest::newRow("clipped at the bottom right")
        << QRect(350, 280, 100, 100) << QRect(350, 280, 50, 20);
    QTest::newRow("the whole screen and more")
        << QRect(-5, -5, 1000, 1000) << QRect(0, 0, 400, 300);
    QTest::newRow("off the screen: the design frame") << QRect(400, 0, 10, 10) << QRect();
}

void CountdownTest::startRegionIsTheFirstFrame()
{
    QFETCH(QRect, region);
    QFETCH(QRect, frame);
    ProgramFixture fixture;
    Program &p = *fixture.program;
    QCOMPARE(p.capture.setStartRegion(region), !frame.isNull());
    fixture.start();
    const QRect first = frame.isNull() ? QRect(5, 4, 38, 38) : frame;
    QCOMPARE(selectionOf(p), first);
    QCOMPARE(p.overlay.shpBox.pixelRect(), first);
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    QCOMPARE(pictureOf(p), fixture.desktop.copy(first));
}

void CountdownTest::commandLineRunShowsNeitherGreetingNorMainWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("T") << int(Qt::Key_T) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void CountdownTest::commandLineRunShowsNeitherGreetingNorMainWindow()
{
    QFETCH(int, key);
    QFETCH(bool, taken);
    ProgramFixture fixture;
    Program &p = *fixture.program;
    p.snap.CountdownSeconds = 1;
    QVERIFY(p.capture.setStartRegion(QRect(30, 20, 200, 100)));
    bool overlayShown = false;
    QVERIFY(fixture.whileOverlayShown([&] { p.capture.RunForCommandLine(); },
        [&] {
            overlayShown = p.overlay.isVisible();
            fixture.key(Qt::Key(key));
        }));
    QVERIFY(overlayShown);
    QVERIFY(fixture.boxes.isEmpty());
    QVERIFY(!p.main.hasBeenShown());
    QVERIFY(!forms::widgetOf(p.main)->isVisible());
    QCOMPARE(p.capture.failure(), QString());
    QCOMPARE(p.snap.CaptureAccepted, taken ? Snap::True : Snap::False);
    QCOMPARE(pictureOf(p), taken ? fixture.desktop.copy(30, 20, 200, 100) : QImage());
}

void CountdownTest::commandLineRunTellsWhyTheDesktopCouldNotBeRead()
{
    ProgramFixture fixture;
    Program &p = *fixture.program;
    platform::installScreenSource(
        std::make_unique<UnreadableScreen>(QSize(400, 300), QStringLiteral("拒绝")));
    bool overlayShown = false;
    QVERIFY(!fixture.whileOverlayShown(
        [&] { p.capture.RunForCommandLine(); }, [&] { overlayShown = true; }));
    // No box: the caller says it where the command line was given.
    QVERIFY(!overlayShown);
    QVERIFY(fixture.boxes.isEmpty());
    QCOMPARE(p.capture.failure(), QStringLiteral("拒绝"));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QVERIFY(!forms::widgetOf(p.main)->isVisible());
}

QTEST_MAIN(CountdownTest)
#include "countdown_test.moc"
