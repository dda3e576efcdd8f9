// The harness checked on a real display: the pattern on the root window, a window found and
// measured, keys, clicks, the clipboard and close requests reaching a client, all through the
// same support code the program's own end-to-end tests use.

#include "harness/ImageComparison.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "harness/XTool.h"
#include "probe/ProbeWindow.h"
#include "support/DesktopPattern.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Anchored at both ends, so that a window whose title merely contains the name is not taken for
// the probe.
const QString probeTitle = QStringLiteral("^HarnessProbe$");

// "1280x1024" gives QSize(1280, 1024). An unset or malformed variable gives a default QSize, which
// is invalid, and initTestCase() stops on that.
QSize screenSizeFromEnvironment()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto match = pattern.match(qEnvironmentVariable("KESTROVA_SCREEN_SIZE"));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

// The tests build on each other and run in the order of their declaration. The root window is
// checked while the probe is not yet running; the next test starts the probe and stores its id and
// geometry, which the later tests use; the close request comes last because it ends the probe.
// Moving a slot, or running one of the later ones alone, breaks that chain.
class HarnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rootWindowShowsPattern();
    void probeWindowIsFoundAndMeasured();
    void keysReachFocusedWindow_data();
    void keysReachFocusedWindow();
    void typedTextReachesFocusedWindow();
    void clicksArriveAtWindowCoordinates_data();
    void clicksArriveAtWindowCoordinates();
    void clipboardTextRoundTrip_data();
    void clipboardTextRoundTrip();
    void clipboardImageFromClient();
    void closeRequestReachesClient();
    void cleanupTestCase();

private:
    void activateProbe();

    XTool m_x;
    std::unique_ptr<ProgramUnderTest> m_probe;
    // 0 means "not found yet"; activateProbe() and the close test refuse to go on with it.
    XTool::WindowId m_probeWindow = 0;
    // Measured once, after activation. The click test relies on the window staying there.
    QRect m_probeGeometry;
};

// Qt Test calls this first and skips the tests if it fails.
void HarnessTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run this test through with-display");
    QVERIFY2(screenSizeFromEnvironment().isValid(), "with-display exports KESTROVA_SCREEN_SIZE");
    const QString probe = qEnvironmentVariable("KESTROVA_PROBE");
    QVERIFY2(!probe.isEmpty(), "KESTROVA_PROBE names the probe window's executable");
    // Only creates the object. The program is started later, because rootWindowShowsPattern()
    // needs a bare desktop.
    m_probe = std::make_unique<ProgramUnderTest>(probe);
}

// Before any window opens, the screen shows the pattern and nothing else, pixel for pixel.
void HarnessTest::rootWindowShowsPattern()
{
    const QImage screen = m_x.screenshot();
    QVERIFY2(!screen.isNull(), qPrintable(m_x.lastError()));
    QCOMPARE(screen.size(), screenSizeFromEnvironment());
    const auto outcome = ImageComparison::againstPattern(screen);
    // Saved ahead of the check, since a failing QVERIFY2 leaves the function at once.
    if (!outcome.matches)
        ScreenshotArchive::save(screen, QStringLiteral("harness-root"));
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

void HarnessTest::probeWindowIsFoundAndMeasured()
{
    QVERIFY2(m_probe->start(), qPrintable(m_probe->errorString()));
    // The probe's own report comes first, so that a program that fails to start is told apart from
    // a window that cannot be found.
    QVERIFY2(m_probe->waitForLine(QStringLiteral("shown")), qPrintable(m_probe->errorString()));
    const auto window = m_x.waitForWindow(probeTitle);
    QVERIFY2(window, qPrintable(m_x.lastError()));
    m_probeWindow = *window;
    // Exactly one window may match. With a second one, perhaps left by another run, the first
    // match need not be the probe started here.
    QCOMPARE(m_x.searchWindows(probeTitle), QList<XTool::WindowId>({ m_probeWindow }));
    QVERIFY2(m_x.activate(m_probeWindow), qPrintable(m_x.lastError()));

    m_probeGeometry = m_x.windowGeometry(m_probeWindow);
    QCOMPARE(m_probeGeometry.size(), ProbeWindow::clientSize);
    // With the client area wholly on the screen, windowShot() has nothing to clip and the corner
    // clicks of the later test can land.
    QVERIFY(QRect(QPoint(0, 0), screenSizeFromEnvironment()).contains(m_probeGeometry));

    // The window manager draws the probe a frame and leaves the rest of the desktop alone.
    const QImage screen = m_x.screenshot();
    QVERIFY2(!screen.isNull(), qPrintable(m_x.lastError()));
    const QString saved = ScreenshotArchive::save(screen, QStringLiteral("harness-probe"));
    qInfo("screenshot with the probe window: %s", qPrintable(saved));

    // The client area is exactly where xwininfo says: its edges have the probe's colour and
    // the pixels just outside its sides and bottom belong to the frame.
    const QImage client = m_x.windowShot(m_probeWindow);
    // windowShot() takes a screenshot of its own, so this also checks that its cut has the size
    // xwininfo reports.
    QCOMPARE(client.size(), ProbeWindow::clientSize);
    const QRect inside = client.rect();
    for (const QPoint &point :
        { inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight() })
        QCOMPARE(ImageComparison::colourName(client.pixel(point)),
            ImageComparison::colourName(ProbeWindow::background));
    // QRect::right() is left + width - 1, the last column inside, so right() + 1 is the first one
    // outside. With left = 100 and width = 360 these are 459 and 460. The same holds for bottom().
    const QRect &g = m_probeGeometry;
    for (const QPoint &outside :
        { QPoint(g.left() - 1, g.center().y()), QPoint(g.right() + 1, g.center().y()),
            QPoint(g.center().x(), g.bottom() + 1), QPoint(g.center().x(), g.top() - 1) }) {
        // The mask drops the alpha byte, which carries no meaning in a screenshot.
        QVERIFY2((screen.pixel(outside) & 0xffffffu) != (ProbeWindow::background & 0xffffffu),
            qPrintable(QStringLiteral("(%1, %2) outside the client area has the probe's colour")
                           .arg(outside.x())
                           .arg(outside.y())));
    }

    // Far from the window the pattern is untouched.
    const QRect corner(0, 0, 64, 64);
    // Skipped when the window is so near that its frame might reach the corner; 40 pixels are
    // allowed for the frame. A client area at (100, 100) grows to (60, 60) and overlaps the
    // corner's 0 to 63, while one at (104, 104) begins at 64 and the corner is checked.
    if (!corner.intersects(g.adjusted(-40, -40, 40, 40))) {
        const auto outcome = ImageComparison::againstPattern(screen, corner, corner.topLeft());
        QVERIFY2(outcome.matches, qPrintable(outcome.message));
    }
}

// xdotool sends keys to whichever window has the focus, so the tests that send input call this
// first. The active window is read back with a second command instead of relying on the
// activation's exit code.
void HarnessTest::activateProbe()
{
    QVERIFY2(m_probeWindow != 0, "the probe window was not found");
    QVERIFY2(m_x.activate(m_probeWindow), qPrintable(m_x.lastError()));
    const auto active = m_x.activeWindow();
    QVERIFY2(active, qPrintable(m_x.lastError()));
    QCOMPARE(*active, m_probeWindow);
}

// `keys` uses xdotool's names and `lines` the probe's reports, which differ: "Escape" arrives as
// "Esc". Keys that produce a character are reported with it in quotes, so the Shift row checks the
// modifier and the resulting "B" together.
void HarnessTest::keysReachFocusedWindow_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("letter") << "a" << QStringList { QStringLiteral("key A \"a\"") };
    QTest::newRow("shifted letter")
        << "shift+b" << QStringList { QStringLiteral("key Shift+B \"B\"") };
    QTest::newRow("return") << "Return" << QStringList { QStringLiteral("key Return") };
    QTest::newRow("escape") << "Escape" << QStringList { QStringLiteral("key Esc") };
    QTest::newRow("control and arrow")
        << "ctrl+Left" << QStringList { QStringLiteral("key Ctrl+Left") };
    QTest::newRow("several in order") << "Right Down Up"
                                      << QStringList { QStringLiteral("key Right"),
                                             QStringLiteral("key Down"), QStringLiteral("key Up") };
}

void HarnessTest::keysReachFocusedWindow()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, lines);

    activateProbe();
    // All keys of a row go out in one call, and the lines are then awaited one after another, so
    // the last row also checks their order.
    QVERIFY2(m_x.key(keys), qPrintable(m_x.lastError()));
    // Lines in between, such as the modifier's own press, are passed over.
    for (const QString &line : std::as_const(lines))
        QVERIFY2(m_probe->waitForLine(line), qPrintable(m_probe->errorString()));
}

void HarnessTest::typedTextReachesFocusedWindow()
{
    activateProbe();
    // type() takes plain text where key() takes key names, so "ok" has to arrive as two separate
    // key presses.
    QVERIFY2(m_x.type(QStringLiteral("ok")), qPrintable(m_x.lastError()));
    QVERIFY2(
        m_probe->waitForLine(QStringLiteral("key O \"o\"")), qPrintable(m_probe->errorString()));
    QVERIFY2(
        m_probe->waitForLine(QStringLiteral("key K \"k\"")), qPrintable(m_probe->errorString()));
}

// The points assume a client area of 360 x 240: its first pixel, its centre and its last pixel
// (359, 239). They have to follow if ProbeWindow::clientSize changes.
void HarnessTest::clicksArriveAtWindowCoordinates_data()
{
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<XTool::Button>("button");

    QTest::newRow("left, upper left corner") << QPoint(0, 0) << XTool::Button::Left;
    QTest::newRow("middle, centre") << QPoint(180, 120) << XTool::Button::Middle;
    QTest::newRow("right, lower right corner") << QPoint(359, 239) << XTool::Button::Right;
}

// A click at a screen point arrives at that point minus the client area's origin: the geometry
// and the pointer agree to the pixel, also on the client area's outermost pixels.
void HarnessTest::clicksArriveAtWindowCoordinates()
{
    QFETCH(QPoint, local);
    QFETCH(XTool::Button, button);

    activateProbe();
    const QPoint screen = m_probeGeometry.topLeft() + local;
    QVERIFY2(m_x.mouseMove(screen), qPrintable(m_x.lastError()));
    const auto pointer = m_x.mouseLocation();
    QVERIFY2(pointer, qPrintable(m_x.lastError()));
    // Checked before the click, so that a pointer in the wrong place is not mistaken for wrong
    // coordinates in the client.
    QCOMPARE(*pointer, screen);
    QVERIFY2(m_x.click(button), qPrintable(m_x.lastError()));
    // The button's number comes first, then the position inside the window: the last row expects
    // "press 3 359 239" and "release 3 359 239".
    const QString where
        = QStringLiteral("%1 %2 %3").arg(static_cast<int>(button)).arg(local.x()).arg(local.y());
    QVERIFY2(
        m_probe->waitForLine(QStringLiteral("press ") + where), qPrintable(m_probe->errorString()));
    QVERIFY2(m_probe->waitForLine(QStringLiteral("release ") + where),
        qPrintable(m_probe->errorString()));
}

// The second row needs several bytes per character in UTF-8, and the third shows whether a line
// break survives the pipe to xclip and back.
void HarnessTest::clipboardTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QStringLiteral("Kestrova");
    QTest::newRow("chinese") << QStringLiteral("截图 Kestrova");
    QTest::newRow("two lines") << QStringLiteral("first\nsecond");
}

void HarnessTest::clipboardTextRoundTrip()
{
    QFETCH(QString, text);

    // Returns once the clipboard answers with the text, so the reads below need no waiting of
    // their own. The xclip behind it stays in m_x and serves the text until the next row replaces
    // it.
    QVERIFY2(m_x.setClipboardText(text), qPrintable(m_x.lastError()));
    QVERIFY2(m_x.clipboardTargets().contains(QStringLiteral("UTF8_STRING")),
        qPrintable(m_x.lastError()));
    QCOMPARE(m_x.clipboardText(), text);
}

// A Qt client taking the clipboard over from xclip, and its picture read back exactly.
void HarnessTest::clipboardImageFromClient()
{
    activateProbe();
    QVERIFY2(m_x.key(QStringLiteral("F5")), qPrintable(m_x.lastError()));
    // Without this wait the queries below could still be answered by the xclip that
    // clipboardTextRoundTrip() left as owner.
    QVERIFY2(m_probe->waitForLine(QStringLiteral("clipboard image")),
        qPrintable(m_probe->errorString()));
    QVERIFY2(
        m_x.clipboardTargets().contains(QStringLiteral("image/png")), qPrintable(m_x.lastError()));
    const QImage picture = m_x.clipboardImage(QStringLiteral("image/png"));
    QVERIFY2(!picture.isNull(), qPrintable(m_x.lastError()));
    QCOMPARE(picture.size(), ProbeWindow::clipboardPictureSize);
    // The probe's picture is the pattern itself, so each pixel has a known colour and a shifted or
    // altered picture shows up.
    const auto outcome = ImageComparison::againstPattern(picture);
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

// The window manager's close request arrives as a close event, and the probe ends normally.
void HarnessTest::closeRequestReachesClient()
{
    // No activation here: the request names the window by its id and does not depend on the focus.
    QVERIFY2(m_probeWindow != 0, "the probe window was not found");
    QVERIFY2(m_x.closeWindow(m_probeWindow), qPrintable(m_x.lastError()));
    QVERIFY2(m_probe->waitForLine(QStringLiteral("close")), qPrintable(m_probe->errorString()));
    // The exit code is an optional, so a probe that did not exit fails with its own message before
    // the value is compared with 0.
    const auto exitCode = m_probe->waitForExit();
    QVERIFY2(exitCode, qPrintable(m_probe->errorString()));
    QCOMPARE(*exitCode, 0);
    // Polled, because the window's disappearance is seen through the display and not through the
    // process.
    QVERIFY2(m_x.waitForNoWindow(probeTitle), qPrintable(m_x.lastError()));
}

// Qt Test calls this after the last test whether or not the tests passed, so the probe object is
// also destroyed when the close test failed.
void HarnessTest::cleanupTestCase() { m_probe.reset(); }

// The test opens no window of its own and reaches the display only through the tools and the
// probe, so it needs no GUI application.
QTEST_GUILESS_MAIN(HarnessTest)
#include "harness_test.moc"
