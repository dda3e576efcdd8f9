#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"
#include "support/ImageComparison.h"
#include "support/ScreenshotArchive.h"

#include <QTest>

namespace {

QRgb inverted(QRgb colour)
{
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

} // namespace

// Whole captures by the real program: Start, the overlay over the known desktop, real key
// presses, Return, and the picture the main window then shows.
class CaptureE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void overlayShowsTheDesktopAndKeysMarkTheRegion();
    void mainWindowNeverAppearsInItsOwnPicture();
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

void CaptureE2eTest::mainWindowNeverAppearsInItsOwnPicture()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    // Put the main window over the region the captures take: if it were still on the screen
    // when the desktop is read, its own pixels would be in the picture.
    QVERIFY(session.x()
                .run(QStringLiteral("xdotool"),
                    { QStringLiteral("windowmove"), XTool::hexId(session.mainWindow()),
                        QStringLiteral("0"), QStringLiteral("0") })
                .ok());
    KestrovaSession::settle(300);
    QVERIFY(session.mainClient().intersects(QRect(5, 4, 38, 38)));
    for (int run = 0; run < 20; ++run) {
        QVERIFY2(session.startCapture(), qPrintable(session.error()));
        QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
        const QImage shown = session.viewport(QSize(38, 38));
        const auto outcome = ImageComparison::againstPattern(shown, QPoint(5, 4));
        QVERIFY2(outcome.matches,
            qPrintable(QStringLiteral("capture %1: ").arg(run + 1) + outcome.message));
    }
}

QTEST_GUILESS_MAIN(CaptureE2eTest)
#include "capture_e2e_test.moc"
