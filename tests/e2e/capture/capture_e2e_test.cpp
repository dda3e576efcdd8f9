#include "harness/HeldButton.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"
#include "support/InvertedColour.h"

#include <QTest>

// Whole captures by the real program: Start, the overlay over the known desktop, real key
// presses, Return, and the picture the main window then shows.
class CaptureE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void overlayShowsTheDesktopAndKeysMarkTheRegion();
    void mainWindowNeverAppearsInItsOwnPicture_data();
    void mainWindowNeverAppearsInItsOwnPicture();
    void regionAcrossTheMonitorsIsExact();
};

void CaptureE2eTest::overlayShowsTheDesktopAndKeysMarkTheRegion()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    KestrovaSession::settle(300);
    const QImage overlay = session.x().screenshot();
    ScreenshotArchive::save(overlay, QStringLiteral("overlay-first-selection"));
    const QSize screen = session.screenSize();
    QCOMPARE(overlay.size(), screen);

    // Away from the frame, its handles and its readout the overlay shows the desktop unchanged.
    const QRect marks(0, 0, 130, 70);
    for (int y = 0; y < screen.height(); y += 7) {
        for (int x = 0; x < screen.width(); x += 5) {
            if (marks.contains(x, y))
                continue;
            QCOMPARE(overlay.pixel(x, y), DesktopPattern::at(x, y));
        }
    }
    // The frame from (5, 4), 38 x 38, is drawn inverted over the desktop, between its handles.
    for (int x = 12; x < 35; ++x) {
        QCOMPARE(overlay.pixel(x, 4), inverted(DesktopPattern::at(x, 4)));
        QCOMPARE(overlay.pixel(x, 41), inverted(DesktopPattern::at(x, 41)));
    }
    QCOMPARE(overlay.pixel(20, 20), DesktopPattern::at(20, 20));
    // The current handle, Node(0) at (0, -1), is green inside its border; Node(2) is blue.
    QCOMPARE(overlay.pixel(3, 3), qRgb(0, 255, 0));
    QCOMPARE(overlay.pixel(40, 40), qRgb(0, 0, 255));

    // Plain, Shift, Ctrl and Alt moves, then Return.
    const QString keys = QStringLiteral(
        "ctrl+shift+Right ctrl+shift+Right ctrl+shift+Down shift+Right alt+Left Down ctrl+Up");
    QVERIFY2(session.x().key(keys), qPrintable(session.x().lastError()));
    KestrovaSession::settle(300);
    ScreenshotArchive::save(session.x().screenshot(), QStringLiteral("overlay-after-keys"));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));

    // (5, 4)-(42, 41) moved 20 right and 10 down, corner 0 ten right, all one left, corner 0
    // one down, all one up: (34, 14)-(61, 50), 28 x 37.
    const QRect region(34, 14, 28, 37);
    const QImage shown = session.viewport(region.size());
    ScreenshotArchive::save(
        session.x().windowShot(session.mainWindow()), QStringLiteral("main-window-after-capture"));
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

void CaptureE2eTest::mainWindowNeverAppearsInItsOwnPicture_data()
{
    // Where the captures take their region: under the main window, or below it, where a window
    // manager's minimise animation would carry a shrinking copy of the window on its way to the
    // bottom of the screen.
    QTest::addColumn<bool>("belowTheWindow");
    QTest::newRow("the main window over the region") << false;
    QTest::newRow("a region where a minimise animation runs") << true;
}

void CaptureE2eTest::mainWindowNeverAppearsInItsOwnPicture()
{
    QFETCH(bool, belowTheWindow);
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    // The first selection is the frame's design rectangle, 75, 60, 555 x 555 twips, in pixels
    // of this display; its far corner is the pixel just beyond the frame.
    QPoint corner1(KestrovaSession::pixels(75), KestrovaSession::pixels(60));
    QPoint corner2(KestrovaSession::pixels(75 + 555), KestrovaSession::pixels(60 + 555));
    if (belowTheWindow) {
        // Below the main window at its working size (4100 twips high), and small enough for
        // the main window's viewport to show all of it.
        corner1 = QPoint(0, KestrovaSession::pixels(5400));
        corner2 = corner1 + QPoint(100, 100);
    }
    const QRect region(corner1, corner2);
    // Put the main window over the region the captures take, or above it: if it were still on
    // the screen when the desktop is read, in any form (frame, title bar, shadow, a minimise
    // animation, a fade), its own pixels would be in the picture.
    QVERIFY(session.x()
                .run(QStringLiteral("xdotool"),
                    { QStringLiteral("windowmove"), XTool::hexId(session.mainWindow()),
                        QStringLiteral("0"), QStringLiteral("0") })
                .ok());
    KestrovaSession::settle(300);
    QVERIFY(session.mainClient().intersects(region) != belowTheWindow);
    // The window leaves the screen for each capture and comes back where the user put it; a
    // window manager may push it by its border fully onto the screen as it comes back (xfwm4
    // does, 5 pixels here), but it never creeps from capture to capture.
    const QPoint placed = session.mainClient().topLeft();
    constexpr int mostPush = 8;
    const QSize screen = session.screenSize();
    // The frame, its handles (150 twips) and its readout (1035 x 225 twips) lie inside this
    // part of the overlay; all the rest, up to the last column and row, is the desktop.
    const QRect marks(0, belowTheWindow ? region.top() - KestrovaSession::pixels(600) : 0,
        corner2.x() + KestrovaSession::pixels(1500),
        screen.height() - (belowTheWindow ? region.top() - KestrovaSession::pixels(600) : 0));
    const QRect right(marks.right() + 1, 0, screen.width() - marks.width(), screen.height());
    const int marksBottom = corner2.y() + KestrovaSession::pixels(600);
    const QRect others = belowTheWindow
        ? QRect(0, 0, marks.width(), marks.top())
        : QRect(0, marksBottom, marks.width(), screen.height() - marksBottom);
    if (belowTheWindow) {
        // The region is marked with the mouse once; the captures after it start from it.
        QVERIFY2(session.startCapture(), qPrintable(session.error()));
        XTool &x = session.x();
        QVERIFY(x.mouseMove(corner1) && x.mouseDown());
        HeldButton button(x);
        KestrovaSession::settle(50);
        QVERIFY(x.mouseMove((corner1 + corner2) / 2));
        KestrovaSession::settle(50);
        QVERIFY(x.mouseMove(corner2) && button.release());
        KestrovaSession::settle(150);
        QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    }
    for (int run = 0; run < 20; ++run) {
        const QString which = QStringLiteral("capture %1: ").arg(run + 1);
        QVERIFY2(session.startCapture(), qPrintable(session.error()));
        const QImage overlay = session.steadyShot();
        if (run == 0)
            ScreenshotArchive::save(overlay,
                QStringLiteral("overlay-window-%1-region-%2%3-%4dpi")
                    .arg(belowTheWindow ? QStringLiteral("above") : QStringLiteral("over"),
                        qEnvironmentVariable("KESTROVA_WM"),
                        qEnvironmentVariable("KESTROVA_COMPOSITOR"),
                        qEnvironmentVariable("KESTROVA_DPI")));
        QCOMPARE(overlay.size(), screen);
        for (const QRect &part : { right, others }) {
            const auto shown = ImageComparison::againstPattern(overlay, part, part.topLeft());
            // A failure keeps the screen it saw, so that the difference can be looked at.
            if (!shown.matches) {
                ScreenshotArchive::save(
                    overlay, QStringLiteral("overlay-differs-capture-%1").arg(run + 1));
            }
            QVERIFY2(
                shown.matches, qPrintable(which + QStringLiteral("overlay: ") + shown.message));
        }
        QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
        const QPoint back = session.mainClient().topLeft();
        QVERIFY2((back - placed).manhattanLength() <= mostPush,
            qPrintable(which
                + QStringLiteral("the main window came back at %1, %2, placed at %3, %4")
                      .arg(back.x())
                      .arg(back.y())
                      .arg(placed.x())
                      .arg(placed.y())));
        const QImage taken = session.viewport(region.size());
        const auto outcome = ImageComparison::againstPattern(taken, corner1);
        QVERIFY2(outcome.matches, qPrintable(which + outcome.message));
    }
}

void CaptureE2eTest::regionAcrossTheMonitorsIsExact()
{
    // Only where with-display made several monitors: a frame drawn across the seam between the
    // first and the second takes the pixels of both.
    const QStringList monitors
        = qEnvironmentVariable("KESTROVA_MONITORS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (monitors.size() < 2)
        QSKIP("one monitor only");
    const int seam = monitors.first().section(QLatin1Char('x'), 0, 0).toInt();
    const QRect region(QPoint(seam - 30, 500), QPoint(seam + 30, 540));

    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();
    QVERIFY2(x.mouseMove(region.topLeft()), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.mouseDown(), qPrintable(x.lastError()));
    HeldButton button(x);
    KestrovaSession::settle(50);
    QVERIFY2(x.mouseMove(region.center()), qPrintable(x.lastError()));
    KestrovaSession::settle(50);
    QVERIFY2(x.mouseMove(region.bottomRight()), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(button.release(), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    ScreenshotArchive::save(session.steadyShot(), QStringLiteral("overlay-across-the-monitors"));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    const QImage shown = session.viewport(region.size());
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

QTEST_GUILESS_MAIN(CaptureE2eTest)
#include "capture_e2e_test.moc"
