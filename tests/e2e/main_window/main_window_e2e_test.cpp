#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The class part of a window's WM_CLASS as xprop prints it: WM_CLASS(STRING) = "name", "class".
QString windowClass(XTool &x, XTool::WindowId window)
{
    const XTool::Result result = x.run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), XTool::hexId(window), QStringLiteral("WM_CLASS") });
    const QRegularExpression pattern(QStringLiteral("= \"[^\"]*\", \"([^\"]*)\""));
    return pattern.match(QString::fromUtf8(result.output)).captured(1);
}

// Where `picture` (its transparent pixels left out) stands in `shot` scaled up `factor` times
// pixel by pixel, or (-1, -1) where it does not stand anywhere.
QPoint findScaled(const QImage &shot, const QImage &picture, int factor)
{
    const QImage wanted
        = picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
              .convertToFormat(QImage::Format_ARGB32);
    for (int top = 0; top + wanted.height() <= shot.height(); ++top) {
        for (int left = 0; left + wanted.width() <= shot.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < wanted.height(); ++y) {
                for (int x = 0; same && x < wanted.width(); ++x) {
                    const QRgb pixel = wanted.pixel(x, y);
                    same = qAlpha(pixel) == 0
                        || (shot.pixel(left + x, top + y) & 0xffffff) == (pixel & 0xffffff);
                }
            }
            if (same)
                return { left, top };
        }
    }
    return { -1, -1 };
}

// A key of the installed menu entry's main group.
QString desktopEntryValue(const QString &key)
{
    QFile file(qEnvironmentVariable("KESTROVA_DESKTOP_ENTRY"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

} // namespace

// The real program's start-up and main window under a real window manager.
class MainWindowE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void greetingThenCompactWindowThenCloseEndsWithZero();
    void exitButtonEndsWithZeroAfterACapture();
    void windowClassNamesTheMenuEntry();
    void buttonPicturesFollowTheDisplayScale();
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

// Panels link a window to its menu entry by the entry's StartupWMClass, which must be the class
// of every window the program shows.
void MainWindowE2eTest::windowClassNamesTheMenuEntry()
{
    const QString entryClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
    QVERIFY2(!entryClass.isEmpty(), "the menu entry names no StartupWMClass");
    KestrovaSession session;
    QVERIFY2(session.startToGreeting(), qPrintable(session.error()));
    QCOMPARE(windowClass(session.x(), *session.greetingWindow()), entryClass);
    session.x().activate(*session.greetingWindow());
    KestrovaSession::settle();
    QVERIFY(session.x().key(QStringLiteral("Return")));
    const auto main = session.x().waitForWindow(QStringLiteral("^Kestrova$"), 15000);
    QVERIFY2(main, qPrintable(session.x().lastError()));
    QCOMPARE(windowClass(session.x(), *main), entryClass);
    QVERIFY(session.x().closeWindow(*main));
    QVERIFY(session.program().waitForExit(10000));
}

// Each button's picture stands in the button enlarged pixel by pixel to the display's scale,
// as its caption is: once at 96 dots per inch, twice at 144 (1.5, halves to even) and at 192.
// ctest runs this at each of those.
void MainWindowE2eTest::buttonPicturesFollowTheDisplayScale()
{
    const int dpi = qRound(1440.0 / KestrovaSession::twipsPerPixel());
    const int factor = dpi < 144 ? 1 : 2;
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    KestrovaSession::settle(500);
    const QImage shot = session.x().windowShot(session.mainWindow());
    ScreenshotArchive::save(shot, QStringLiteral("main-window-buttons-%1dpi").arg(dpi));

    const QString pictures = qEnvironmentVariable("KESTROVA_BUTTON_PICTURES");
    const struct
    {
        const char *file;
        QPoint centre;
    } buttons[] = { { "start.xpm", KestrovaSession::startButton() },
        { "save.xpm", KestrovaSession::saveButton() },
        { "copy.xpm", KestrovaSession::copyButton() },
        { "exit.xpm", KestrovaSession::exitButton() } };
    for (const auto &button : buttons) {
        const QImage picture(pictures + QLatin1Char('/') + QLatin1String(button.file));
        QVERIFY2(!picture.isNull(), button.file);
        // The button's upper half, where its picture stands above the caption.
        const int half = KestrovaSession::pixels(300);
        const QRect area(button.centre - QPoint(half, KestrovaSession::pixels(330)),
            QSize(2 * half, KestrovaSession::pixels(400)));
        const QPoint found = findScaled(shot.copy(area), picture, factor);
        QVERIFY2(found.x() >= 0,
            qPrintable(
                QStringLiteral("%1 is not in its button %2 times").arg(button.file).arg(factor)));
    }
    QVERIFY2(session.clickInMain(KestrovaSession::exitButton()), qPrintable(session.error()));
    QVERIFY(session.program().waitForExit(10000));
}

QTEST_GUILESS_MAIN(MainWindowE2eTest)
#include "main_window_e2e_test.moc"
