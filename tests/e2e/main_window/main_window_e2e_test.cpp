#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"

#include <QTest>

// The real program's start-up and main window under a real window manager.
class MainWindowE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void greetingThenCompactWindowThenCloseEndsWithZero();
    void exitButtonEndsWithZeroAfterACapture();
};

void MainWindowE2eTest::greetingThenCompactWindowThenCloseEndsWithZero()
{
    KestrovaSession session;
    QVERIFY2(session.startToGreeting(), qPrintable(session.error()));
    KestrovaSession::settle(500);
    ScreenshotArchive::save(session.x().screenshot(), QStringLiteral("greeting-box"));
    // Nothing else is on the screen until the box is answered.
    QVERIFY(session.x().searchWindows(QStringLiteral("^Kestrova$"), true).isEmpty());

    session.x().activate(*session.greetingWindow());
    KestrovaSession::settle();
    QVERIFY(session.x().key(QStringLiteral("Return")));
    const auto main = session.x().waitForWindow(QStringLiteral("^Kestrova$"), 15000);
    QVERIFY2(main, qPrintable(session.x().lastError()));
    KestrovaSession::settle(500);
    QCOMPARE(session.x().windowGeometry(*main).size(), QSize(169, 53));
    ScreenshotArchive::save(session.x().windowShot(*main), QStringLiteral("main-window-compact"));
    ScreenshotArchive::save(session.x().screenshot(), QStringLiteral("main-window-compact-screen"));

    // A resize by the window manager snaps straight back to the compact size.
    QVERIFY(session.x()
                .run(QStringLiteral("xdotool"),
                    { QStringLiteral("windowsize"), XTool::hexId(*main), QStringLiteral("400"),
                        QStringLiteral("300") })
                .ok());
    QTRY_COMPARE_WITH_TIMEOUT(session.x().windowGeometry(*main).size(), QSize(169, 53), 5000);
    KestrovaSession::settle(300);
    QCOMPARE(session.x().windowGeometry(*main).size(), QSize(169, 53));

    // The window manager draws a maximise button the window does not have; maximising through
    // it changes nothing either.
    QVERIFY(session.x()
                .run(QStringLiteral("wmctrl"),
                    { QStringLiteral("-i"), QStringLiteral("-r"), XTool::hexId(*main),
                        QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz") })
                .ok());
    KestrovaSession::settle(500);
    QTRY_COMPARE_WITH_TIMEOUT(session.x().windowGeometry(*main).size(), QSize(169, 53), 5000);

    QVERIFY(session.x().closeWindow(*main));
    const auto code = session.program().waitForExit(10000);
    QVERIFY2(code, qPrintable(session.program().errorString()));
    QCOMPARE(*code, 0);
}

void MainWindowE2eTest::exitButtonEndsWithZeroAfterACapture()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    QCOMPARE(session.mainClient().size(), QSize((2655 - 120) / 15, (4100 - 405) / 15));
    ScreenshotArchive::save(
        session.x().windowShot(session.mainWindow()), QStringLiteral("main-window-with-picture"));
    QVERIFY2(session.clickInMain(KestrovaSession::exitButton()), qPrintable(session.error()));
    const auto code = session.program().waitForExit(10000);
    QVERIFY2(code, qPrintable(session.program().errorString()));
    QCOMPARE(*code, 0);
}

QTEST_GUILESS_MAIN(MainWindowE2eTest)
#include "main_window_e2e_test.moc"
