// The countdown of the real program on a real desktop: T on the overlay, the outline and the
// seconds on the live desktop while the test works with a window of its own below them, and the
// region taken from the live screen once the time is up.

#include "harness/ImageComparison.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QRgb captionBack = qRgb(255, 255, 192);
constexpr QRgb probeGreen = qRgb(30, 160, 90);

QString screenshotName(const QString &what)
{
    const QString compositor = qEnvironmentVariable("KESTROVA_COMPOSITOR");
    return what + QLatin1Char('-')
        + (compositor.isEmpty() ? qEnvironmentVariable("KESTROVA_WM") : compositor);
}

// Inside the seconds' box, right of the outline round `region` and level with its top.
QPoint inCaption(const QRect &region)
{
    return QPoint(region.right() + 2 + 1 + 4 + 1, region.top() - 1);
}

// Waits until the screen shows the outline round `region` (a dark line outside a light one) and
// the seconds beside it: each is a window of its own, and they need not come in one frame.
bool markerShown(XTool &x, const QRect &region, QImage &shot)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        shot = x.screenshot();
        const QPoint middle(region.center().x(), region.top());
        if (!shot.isNull() && shot.pixel(middle - QPoint(0, 2)) == qRgb(0, 0, 0)
            && shot.pixel(middle - QPoint(0, 1)) == qRgb(255, 255, 255)
            && shot.pixel(inCaption(region)) == captionBack)
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace

class CountdownE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveScreenIsTakenAfterTheCountdown();
    void pressOnTheCountdownTakesNothing();
    void captionInsideARegionThatFillsTheScreenIsNeverTaken();

private:
    QString m_probe;
};

void CountdownE2eTest::initTestCase()
{
    m_probe = qEnvironmentVariable("KESTROVA_PROBE");
    QVERIFY2(!m_probe.isEmpty(), "KESTROVA_PROBE is not set");
}

void CountdownE2eTest::liveScreenIsTakenAfterTheCountdown()
{
    // Small enough for the main window's viewport to show it whole.
    const QRect region(400, 300, 100, 80);
    KestrovaSession session;
    XTool &x = session.x();
    QVERIFY2(session.start({ QStringLiteral("--region"), QStringLiteral("400,300,100,80"),
                 QStringLiteral("--delay"), QStringLiteral("8") }),
        qPrintable(session.error()));
    // The main window stands away from the region, the outline and the seconds.
    QVERIFY(x.run(QStringLiteral("xdotool"),
                 { QStringLiteral("windowmove"), XTool::hexId(session.mainWindow()),
                     QStringLiteral("900"), QStringLiteral("600") })
                .ok());
    KestrovaSession::settle(300);
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    QVERIFY2(x.key(QStringLiteral("t")), qPrintable(x.lastError()));
    QElapsedTimer countdown;
    countdown.start();

    // The overlay goes at once; the live desktop shows the outline just outside the region and
    // the seconds right of it, and inside the region the desktop itself.
    QImage shot;
    QVERIFY2(markerShown(x, region, shot), "no outline and seconds beside the region");
    ScreenshotArchive::save(shot, screenshotName(QStringLiteral("countdown")));
    const auto inside = ImageComparison::againstPattern(shot, region, region.topLeft());
    QVERIFY2(inside.matches, qPrintable(inside.message));
    QCOMPARE(shot.pixel(region.left() - 2, region.center().y()), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(region.right() + 1, region.center().y()), qRgb(255, 255, 255));

    // A window of the test's own comes up over the lower part of the region and under the
    // outline's left side.
    ProgramUnderTest probe(m_probe);
    QVERIFY2(probe.start(), qPrintable(probe.errorString()));
    QVERIFY2(probe.waitForLine(QStringLiteral("shown")), qPrintable(probe.errorString()));
    const auto probeWindow = x.waitForWindow(QStringLiteral("^HarnessProbe$"));
    QVERIFY(probeWindow);
    QVERIFY(x.run(QStringLiteral("xdotool"),
                 { QStringLiteral("windowmove"), XTool::hexId(*probeWindow),
                     QString::number(region.left() - 60), QString::number(region.top() + 40) })
                .ok());
    KestrovaSession::settle(300);
    const QRect probeClient = x.windowGeometry(*probeWindow);
    const QPoint onOutline(region.left() - 1, region.top() + 60);
    QVERIFY2(probeClient.contains(onOutline),
        qPrintable(QStringLiteral("the probe stands at %1,%2")
                       .arg(probeClient.left())
                       .arg(probeClient.top())));
    // A click on the outline reaches the window below it, and so do the keys.
    QVERIFY2(x.mouseMove(onOutline), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.click(), qPrintable(x.lastError()));
    const QPoint local = onOutline - probeClient.topLeft();
    QVERIFY2(probe.waitForLine(QStringLiteral("press 1 %1 %2").arg(local.x()).arg(local.y())),
        qPrintable(probe.errorString()));
    QVERIFY2(x.key(QStringLiteral("b")), qPrintable(x.lastError()));
    QVERIFY2(probe.waitForLine(QStringLiteral("key B \"b\"")), qPrintable(probe.errorString()));
    // All of that happened while the countdown still ran.
    QVERIFY2(countdown.elapsed() < 7000, qPrintable(QString::number(countdown.elapsed())));
    QImage during;
    QVERIFY(markerShown(x, region, during));
    ScreenshotArchive::save(during, screenshotName(QStringLiteral("countdown-over-a-window")));

    // After the countdown the main window shows the region as the live screen showed it then:
    // with the test's window, and without the outline or the seconds, which lie outside it.
    QVERIFY2(session.finishCapture(QString()), qPrintable(session.error()));
    QVERIFY(countdown.elapsed() >= 8000);
    const QImage taken = session.viewport(region.size());
    ScreenshotArchive::save(
        x.windowShot(session.mainWindow()), screenshotName(QStringLiteral("countdown-picture")));
    QVERIFY(!session.mainClient().intersects(region));
    ScreenshotArchive::save(taken, screenshotName(QStringLiteral("countdown-taken")));
    const auto outcome = ImageComparison::againstImage(taken, during.copy(region));
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
    const QPoint probeInside = probeClient.intersected(region).center() - region.topLeft();
    QCOMPARE(taken.pixel(probeInside), probeGreen);
    // Above the window the desktop shows.
    QCOMPARE(taken.pixel(0, 0), DesktopPattern::at(region.left(), region.top()));
}

void CountdownE2eTest::pressOnTheCountdownTakesNothing()
{
    const QRect region(400, 300, 100, 80);
    KestrovaSession session;
    XTool &x = session.x();
    QVERIFY2(session.start({ QStringLiteral("--region"), QStringLiteral("400,300,100,80"),
                 QStringLiteral("--delay"), QStringLiteral("20") }),
        qPrintable(session.error()));
    const QSize compact = session.mainClient().size();
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    QVERIFY2(x.key(QStringLiteral("t")), qPrintable(x.lastError()));
    QImage shot;
    QVERIFY2(markerShown(x, region, shot), "no outline and seconds beside the region");
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(x.mouseMove(inCaption(region) + QPoint(6, 4)), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.click(), qPrintable(x.lastError()));
    // As after ESC: the main window comes back at once, as it was, with no picture.
    QVERIFY2(session.finishCapture(QString()), qPrintable(session.error()));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(session.mainClient().size(), compact);
    const QImage after = x.screenshot();
    const auto clear = ImageComparison::againstPattern(
        after, region.adjusted(-2, -2, 40, 2), region.topLeft() - QPoint(2, 2));
    QVERIFY2(clear.matches, qPrintable(clear.message));
}

void CountdownE2eTest::captionInsideARegionThatFillsTheScreenIsNeverTaken()
{
    // No side of a region that fills the screen has room for the seconds: they stand inside
    // it, and the outline lies off the screen. Neither may be in the picture, with a compositor
    // fading windows out and casting shadows too.
    const QSize screen = KestrovaSession().screenSize();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("screen.png"));
    KestrovaSession session;
    ProgramUnderTest &program = session.program();
    QVERIFY2(program.start({ QStringLiteral("--output"), file, QStringLiteral("--region"),
                 QStringLiteral("0,0,%1,%2").arg(screen.width()).arg(screen.height()),
                 QStringLiteral("--delay"), QStringLiteral("1") }),
        qPrintable(program.errorString()));
    QVERIFY2(session.waitForOverlay(), qPrintable(session.error()));
    QVERIFY2(session.x().key(QStringLiteral("t")), qPrintable(session.x().lastError()));
    QImage shot;
    QElapsedTimer clock;
    clock.start();
    bool captionSeen = false;
    while (!captionSeen && clock.elapsed() < 5000) {
        shot = session.x().screenshot();
        captionSeen = !shot.isNull() && shot.pixel(6, 6) == captionBack;
    }
    QVERIFY2(captionSeen, "no seconds in the region's corner");
    ScreenshotArchive::save(shot, screenshotName(QStringLiteral("countdown-whole-screen")));
    const std::optional<int> exit = program.waitForExit(15000);
    QVERIFY2(exit.has_value(), qPrintable(program.errorString()));
    QCOMPARE(*exit, 0);
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage picture = reader.read();
    ScreenshotArchive::save(
        picture, screenshotName(QStringLiteral("countdown-whole-screen-taken")));
    const auto outcome = ImageComparison::againstPattern(picture);
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
    QCOMPARE(picture.size(), screen);
}

QTEST_GUILESS_MAIN(CountdownE2eTest)
#include "countdown_e2e_test.moc"
