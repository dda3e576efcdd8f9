// The program on a headless sway session, on Qt's Wayland platform or as an X11 client under
// Xwayland (KESTROVA_PLATFORM says which), driven with wtype and a virtual pointer and read with
// grim, against the known desktop pattern that sway shows as its background.

#include "OverlayChecks.h"
#include "RefusingCompositor.h"
#include "SwayDesktop.h"
#include "WindowLooks.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegion>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <optional>

using namespace OverlayChecks;
using namespace SwayDesktop;

class SwayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void overlayShowsThePatternAndKeysMarkExactly_data();
    void overlayShowsThePatternAndKeysMarkExactly();
    void mouseMarksExactly();
    void mainWindowNeverInTheOverlay();
    void windowsNameTheMenuEntry();
    void unreadableDesktopGivesOneBox_data();
    void unreadableDesktopGivesOneBox();
    // Run on a layout of two outputs.
    void overlaySpansBothOutputsAndMarksAcross_data();
    void overlaySpansBothOutputsAndMarksAcross();
    void marksOnTheSecondOutput();
    void keysWorkWithThePointerOnTheSecondOutput_data();
    void keysWorkWithThePointerOnTheSecondOutput();

private:
    bool start(const QString &waylandDisplay = QString());
    std::optional<View> mainWindow();
    bool clickStart();
    bool startCapture();
    bool finishCapture(const QStringList &keyArguments);
    bool pictureShown(const QRect &region, const QString &keepAs = QString());
    bool showOverlayOnBothOutputs(QImage &overlay);
    bool boxInsteadOfOverlay(const std::optional<QRect> &picture);
    bool fail(const QString &message);

    QList<View> views() const { return SwayDesktop::views(m_pid); }

    std::unique_ptr<ProgramUnderTest> m_program;
    // The process whose windows sway lists as the program's: the program itself, or where it
    // reaches sway through another process, that process (set before start()).
    qint64 m_pid = -1;
    QString m_error;
    QSize m_size;
};

void SwayTest::init()
{
    const QStringList size = qEnvironmentVariable("KESTROVA_SWAY_LAYOUT").split(QLatin1Char('x'));
    QCOMPARE(size.size(), 2);
    m_size = QSize(size[0].toInt(), size[1].toInt());
    m_program = std::make_unique<ProgramUnderTest>();
    m_pid = -1;
    m_program->setEnvironmentVariable(
        QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("KESTROVA_PLATFORM"));
}

void SwayTest::cleanup()
{
    m_program.reset();
    // The next test starts from an empty desktop, with the pointer, and so the focus, on the
    // first output: the program's windows come on the output that has the focus.
    waitFor([this] { return views().isEmpty(); }, 5000);
    pointer(arriveAt(QPoint(10, 10)));
}

bool SwayTest::fail(const QString &message)
{
    m_error = message + QStringLiteral("\n") + m_program->errorString();
    return false;
}

std::optional<View> SwayTest::mainWindow()
{
    // The main window is the one view that is neither the overlay nor a message box, which
    // both come with it: alone and not full screen it is the main window.
    const QList<View> found = views();
    if (found.size() != 1 || found.first().fullscreen)
        return std::nullopt;
    return found.first();
}

bool SwayTest::start(const QString &waylandDisplay)
{
    if (!waylandDisplay.isEmpty())
        m_program->setEnvironmentVariable(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    if (!m_program->start())
        return fail(QStringLiteral("the program did not start"));
    if (m_pid <= 0)
        m_pid = m_program->processId();
    if (!waitFor([this] { return !views().isEmpty(); }))
        return fail(QStringLiteral("no greeting box"));
    if (!keys({ QStringLiteral("-k"), QStringLiteral("Return") }))
        return fail(QStringLiteral("wtype failed"));
    // The greeting goes and the main window comes, at its compact client size.
    if (!waitFor([this] {
            const std::optional<View> main = mainWindow();
            return main && main->content.width() == 169 && main->content.height() == 53;
        }))
        return fail(QStringLiteral("the main window did not come"));
    QThread::msleep(300);
    return true;
}

bool SwayTest::clickStart()
{
    const std::optional<View> main = mainWindow();
    if (!main)
        return fail(QStringLiteral("no main window to click Start on"));
    if (!click(fromLogical(contentCorner(*main) + KestrovaSession::startButton())))
        return fail(QStringLiteral("the pointer tool failed"));
    return true;
}

bool SwayTest::startCapture()
{
    // The overlay is up when its readout shows where the selection is.
    const auto overlayUp = [] {
        const QImage shot = screenshot();
        return !shot.isNull() && shot.pixel(readoutPixel) == readoutColour;
    };
    if (!clickStart())
        return false;
    if (!waitFor(overlayUp)) {
        QStringList seen;
        for (const View &view : views())
            seen << QStringLiteral("%1 x %2%3")
                        .arg(view.content.width())
                        .arg(view.content.height())
                        .arg(view.fullscreen ? QStringLiteral(" full screen") : QString());
        return fail(QStringLiteral("the overlay did not come; the program's windows: ")
            + seen.join(QStringLiteral(", ")));
    }
    return true;
}

bool SwayTest::finishCapture(const QStringList &keyArguments)
{
    if (!keys(keyArguments))
        return fail(QStringLiteral("wtype failed"));
    if (!waitFor([this] { return mainWindow().has_value(); }))
        return fail(QStringLiteral("the main window did not come back"));
    if (!waitFor([] {
            const QImage shot = screenshot();
            return !shot.isNull() && shot.pixel(readoutPixel) != readoutColour;
        }))
        return fail(QStringLiteral("the overlay stayed on the screen"));
    // A window that has just been mapped again takes a click only once sway has placed it.
    QThread::msleep(300);
    return true;
}

// Starts the program and a capture, and waits until the overlay shows the desktop on both
// outputs: the second output's part comes in its own window, which shows once sway has mapped it.
bool SwayTest::showOverlayOnBothOutputs(QImage &overlay)
{
    if (!start() || !startCapture())
        return false;
    QString differing;
    if (waitFor([&] {
            overlay = screenshot();
            differing = differences(overlay, notCompared());
            return differing.isEmpty();
        }))
        return true;
    return fail(QStringLiteral("the overlay on both outputs: %1").arg(differing));
}

// Whether the main window comes to show the pattern's `region`. The last screenshot is kept when
// it does not, for the failure to explain itself, and under `keepAs` when it does.
bool SwayTest::pictureShown(const QRect &region, const QString &keepAs)
{
    const QString platform = qEnvironmentVariable("KESTROVA_PLATFORM");
    QImage shot;
    if (waitFor([&] {
            shot = screenshot();
            return findShown(shot, m_size, region).has_value();
        })) {
        if (!keepAs.isEmpty())
            ScreenshotArchive::save(shot, QStringLiteral("sway-%1-%2").arg(platform, keepAs));
        return true;
    }
    const QString saved = ScreenshotArchive::save(
        shot, QStringLiteral("sway-%1-%2-not-shown").arg(platform, QTest::currentTestFunction()));
    return fail(QStringLiteral("the main window does not show the region (%1, %2) %3 x %4; "
                               "the screen is in %5")
                    .arg(region.x())
                    .arg(region.y())
                    .arg(region.width())
                    .arg(region.height())
                    .arg(saved));
}

void SwayTest::overlayShowsThePatternAndKeysMarkExactly_data()
{
    QTest::addColumn<bool>("onTheSecondOutput");
    QTest::newRow("program on the first output") << false;
    QTest::newRow("program on the second output") << true;
}

void SwayTest::overlayShowsThePatternAndKeysMarkExactly()
{
    QFETCH(bool, onTheSecondOutput);
    if (onTheSecondOutput) {
        const int edge = secondOutputStart(m_size);
        if (edge == 0)
            QSKIP("needs a second output");
        // The focus follows the pointer, and sway maps the program's windows on the output
        // that has it.
        QVERIFY(pointer(arriveAt(QPoint(edge + 300, 400))));
    }
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    const QImage overlay = screenshot();
    QCOMPARE(overlay.size(), m_size);
    QCOMPARE(differences(overlay, notCompared()), QString());
    QCOMPARE(missingFrameSides(overlay), QString());
    // Shift+Right moves corner 0 ten pixels: the region (15, 4) to (42, 41).
    QVERIFY2(finishCapture({ QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"),
                 QStringLiteral("Right"), QStringLiteral("-m"), QStringLiteral("shift"),
                 QStringLiteral("-k"), QStringLiteral("Return") }),
        qPrintable(m_error));
    QVERIFY2(pictureShown(QRect(15, 4, 28, 38)), qPrintable(m_error));
}

void SwayTest::mouseMarksExactly()
{
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY(drag(QPoint(300, 200), QPoint(400, 260)));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    QVERIFY2(pictureShown(QRect(300, 200, 101, 61)), qPrintable(m_error));
}

// sway links a window to its menu entry by the Wayland app id, which is the entry's desktop file
// name, or for an X11 client by the class, which is the entry's StartupWMClass: the main window,
// and during a capture the overlay's windows, name the same entry.
void SwayTest::windowsNameTheMenuEntry()
{
    const QString entryFile = qEnvironmentVariable("KESTROVA_DESKTOP_ENTRY");
    QFile entry(entryFile);
    QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entryFile));
    QString wanted = QFileInfo(entryFile).completeBaseName();
    if (qEnvironmentVariable("KESTROVA_PLATFORM") == QLatin1String("xcb")) {
        for (const QByteArray &line : entry.readAll().split('\n')) {
            if (line.startsWith("StartupWMClass="))
                wanted = QString::fromUtf8(line.mid(15));
        }
    }
    QVERIFY2(start(), qPrintable(m_error));
    QCOMPARE(SwayDesktop::applicationNames(m_pid), QStringList { wanted });
    QVERIFY2(startCapture(), qPrintable(m_error));
    const QStringList names = SwayDesktop::applicationNames(m_pid);
    QVERIFY(!names.isEmpty());
    QCOMPARE(names, QStringList(names.size(), wanted));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Escape") }), qPrintable(m_error));
}

void SwayTest::mainWindowNeverInTheOverlay()
{
    QVERIFY2(start(), qPrintable(m_error));
    for (int capture = 0; capture < 20; ++capture) {
        QVERIFY2(
            startCapture(), qPrintable(QStringLiteral("capture %1: %2").arg(capture).arg(m_error)));
        const QImage overlay = screenshot();
        const QString differing = differences(overlay, notCompared());
        QVERIFY2(differing.isEmpty(),
            qPrintable(QStringLiteral("capture %1: %2").arg(capture).arg(differing)));
        QVERIFY2(
            finishCapture({ QStringLiteral("-k"), QStringLiteral("Escape") }), qPrintable(m_error));
    }
}

// Where no source can read the desktop: a compositor that refuses screen copy, one that does not
// answer (the program waits for it a bounded time), or one that asks for a buffer of unsound
// sizes, in a session without a session bus and so without the desktop portal; and an X11
// client under Xwayland whose Wayland display cannot be reached at all.
void SwayTest::unreadableDesktopGivesOneBox_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<RefusingCompositor::Refusal>("refusal");
    QTest::newRow("screen copy refused") << true << RefusingCompositor::Refusal::Failed;
    QTest::newRow("screen copy never answered") << true << RefusingCompositor::Refusal::Silent;
    // A broken or hostile compositor's buffer sizes, which the program does not obey: it makes
    // no memory for them, so it cannot read past any.
    QTest::newRow("buffer rows that wrap 32 bits")
        << true << RefusingCompositor::Refusal::WrappedRows;
    QTest::newRow("buffer width from 2^29 up") << true << RefusingCompositor::Refusal::HugeWidth;
    QTest::newRow("buffer pool of 2 GiB") << true << RefusingCompositor::Refusal::OversizedPool;
    QTest::newRow("Wayland display unreachable") << false << RefusingCompositor::Refusal::Failed;
}

void SwayTest::unreadableDesktopGivesOneBox()
{
    QFETCH(bool, reachable);
    QFETCH(RefusingCompositor::Refusal, refusal);
    // No portal either: the session has no session bus to find one on.
    QVERIFY(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
    QVERIFY(!QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
    if (!reachable) {
        // On Qt's Wayland platform the program could not run at all that way.
        if (qEnvironmentVariable("KESTROVA_PLATFORM") != QStringLiteral("xcb"))
            QSKIP("needs the program as an X11 client");
        QVERIFY2(start(QStringLiteral("kestrova-no-such-display")), qPrintable(m_error));
        QVERIFY2(boxInsteadOfOverlay(std::nullopt), qPrintable(m_error));
        QVERIFY(m_program->isRunning());
        return;
    }
    RefusingCompositor compositor;
    QVERIFY2(compositor.start(), qPrintable(compositor.error()));
    // sway counts a Wayland client's windows as the proxy's, whose connection it sees.
    if (qEnvironmentVariable("KESTROVA_PLATFORM") != QStringLiteral("xcb"))
        m_pid = compositor.processId();
    QVERIFY2(start(compositor.socketName()), qPrintable(m_error));
    // A picture first: the region (15, 4) to (42, 41), as in the keyboard test.
    const QRect region(15, 4, 28, 38);
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY2(finishCapture({ QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"),
                 QStringLiteral("Right"), QStringLiteral("-m"), QStringLiteral("shift"),
                 QStringLiteral("-k"), QStringLiteral("Return") }),
        qPrintable(m_error));
    QVERIFY2(pictureShown(region), qPrintable(m_error));
    QVERIFY(compositor.refuse(refusal));
    QVERIFY2(boxInsteadOfOverlay(region), qPrintable(m_error));
    QVERIFY(!compositor.obeyed());
    QVERIFY(compositor.allow());
    // The previous picture is still there, pixel for pixel.
    QVERIFY2(pictureShown(region), qPrintable(m_error));
    // And the program runs on: the next capture reads the desktop again.
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Escape") }), qPrintable(m_error));
    QVERIFY2(pictureShown(region), qPrintable(m_error));
    QVERIFY(m_program->isRunning());
}

// Presses Start on a desktop that cannot be read: exactly one box comes, titled "Kestrova",
// beside the main window, which stays and shows `picture` (the pattern's region of the previous
// picture, where there is one) all the while, and no overlay comes at all; OK (Return) takes
// the box away.
bool SwayTest::boxInsteadOfOverlay(const std::optional<QRect> &picture)
{
    bool overlaySeen = false;
    bool mainWindowLeft = false;
    QList<View> found;
    const auto lookAtScreen = [&overlaySeen] {
        const QImage shot = screenshot();
        overlaySeen = overlaySeen || (!shot.isNull() && shot.pixel(readoutPixel) == readoutColour);
        return shot;
    };
    const auto boxShown = [&] {
        found = views();
        mainWindowLeft = mainWindowLeft
            || std::none_of(found.begin(), found.end(),
                [](const View &view) { return !view.floating && !view.fullscreen; });
        for (const View &view : found)
            overlaySeen = overlaySeen || view.fullscreen;
        lookAtScreen();
        return found.size() >= 2;
    };
    QElapsedTimer clock;
    clock.start();
    if (!clickStart())
        return false;
    const QString platform = qEnvironmentVariable("KESTROVA_PLATFORM");
    if (!waitFor(boxShown)) {
        const QString saved = ScreenshotArchive::save(screenshot(),
            QStringLiteral("sway-%1-%2-no-box").arg(platform, QTest::currentTestFunction()));
        return fail(QStringLiteral("no box came; the program's windows: %1; the screen is in %2")
                        .arg(viewTitles(m_pid).join(QStringLiteral(", ")), saved));
    }
    // The box draws itself a moment after sway has placed it and drawn its title bar, which
    // sway counts in a floating view's place.
    const auto boxDrawn = [&] {
        for (const View &view : found) {
            if (!view.floating)
                continue;
            const QRect content(fromLogical(view.place.topLeft() + QPoint(0, titleBarHeight)),
                fromLogical(view.place.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
            if (WindowLooks::drawn(lookAtScreen(), content))
                return true;
        }
        return false;
    };
    if (!waitFor(boxDrawn))
        return fail(QStringLiteral("the box was not drawn"));
    // For the record, not checked: how long the program took to give up.
    qInfo("the box was drawn %lld ms after the click on Start", clock.elapsed());
    // Kept for people to look at: the box with its text and its one button.
    const QString keepAs = QStringLiteral("unreadable-desktop-%1")
                               .arg(QString::fromLatin1(QTest::currentDataTag()))
                               .replace(QLatin1Char(' '), QLatin1Char('-'));
    if (picture) {
        if (!pictureShown(*picture, keepAs))
            return fail(
                QStringLiteral("the previous picture is not shown beside the box: ") + m_error);
    } else {
        ScreenshotArchive::save(screenshot(), QStringLiteral("sway-%1-%2").arg(platform, keepAs));
    }
    lookAtScreen();
    if (overlaySeen)
        return fail(QStringLiteral("an overlay came"));
    // Where the screen cannot even be read before the main window goes, the program says so at
    // once: the window stays, rather than leave for a grab that must fail as well.
    if (mainWindowLeft)
        return fail(QStringLiteral("the main window went away"));
    // The main window and the box both bear the program's name.
    const QStringList titles = viewTitles(m_pid);
    if (titles != QStringList(2, QStringLiteral("Kestrova")))
        return fail(QStringLiteral("not one box titled Kestrova beside the main window: %1")
                        .arg(titles.join(QStringLiteral(", "))));
    // The box stays until it is answered: a second look still finds it, and nothing else.
    QThread::msleep(500);
    if (views().size() != 2)
        return fail(QStringLiteral("the box did not stay alone beside the main window"));
    return finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") });
}

// Drags across the outputs' seam, given with the region they mark as offsets from it: in one
// jump from the middle of the way onto the end, and as a hand moves a mouse, in small steps that
// go on over the other output long after the pointer has entered it, either way. A frame drawn
// left and up takes the pixel where it was pressed in as well.
void SwayTest::overlaySpansBothOutputsAndMarksAcross_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<QRect>("region");
    QTest::newRow("in one jump onto the second output")
        << QPoint(-80, 300) << QPoint(70, 400) << 0 << QRect(-80, 300, 151, 101);
    QTest::newRow("in small steps onto the second output")
        << QPoint(-100, 300) << QPoint(100, 400) << 7 << QRect(-100, 300, 201, 101);
    QTest::newRow("in small steps onto the first output")
        << QPoint(60, 500) << QPoint(-60, 440) << 5 << QRect(-60, 440, 122, 62);
}

void SwayTest::overlaySpansBothOutputsAndMarksAcross()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, step);
    QFETCH(QRect, region);
    const int edge = secondOutputStart(m_size);
    if (edge == 0)
        QSKIP("needs a second output");
    // Beside an output of scale 2 the desktop's device pixels do not run on across the seam: a
    // hand's drag along the logical layout goes on over the other output at half the height in
    // device pixels, and the frame's nearer corner follows that jump, as it would any other.
    if (step != 0 && outputScale() != 1)
        QSKIP("a drag in small steps marks a plain rectangle only between outputs of one scale");
    QImage overlay;
    QVERIFY2(showOverlayOnBothOutputs(overlay), qPrintable(m_error));
    const QString platform = qEnvironmentVariable("KESTROVA_PLATFORM");
    const QPoint seam(edge, 0);
    if (step == 0) {
        // Kept for people to look at: the overlay over both outputs, and the picture taken
        // across.
        ScreenshotArchive::save(
            overlay, QStringLiteral("sway-%1-overlay-on-two-outputs").arg(platform));
        QVERIFY(drag(from + seam, to + seam));
    } else {
        QVERIFY(dragInSteps(from + seam, to + seam, step));
    }
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    QVERIFY2(pictureShown(region.translated(seam),
                 step == 0 ? QStringLiteral("picture-across-outputs") : QString()),
        qPrintable(m_error));
}

void SwayTest::marksOnTheSecondOutput()
{
    const int edge = secondOutputStart(m_size);
    if (edge == 0)
        QSKIP("needs a second output");
    QImage overlay;
    QVERIFY2(showOverlayOnBothOutputs(overlay), qPrintable(m_error));
    // Pressed, moved and let go on the second output's window.
    QVERIFY(drag(QPoint(edge + 120, 500), QPoint(edge + 220, 560)));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    QVERIFY2(pictureShown(QRect(edge + 120, 500, 101, 61)), qPrintable(m_error));
}

void SwayTest::keysWorkWithThePointerOnTheSecondOutput_data()
{
    QTest::addColumn<bool>("andBack");
    QTest::newRow("moved onto the second output") << false;
    QTest::newRow("moved onto the second output and back") << true;
}

void SwayTest::keysWorkWithThePointerOnTheSecondOutput()
{
    QFETCH(bool, andBack);
    const int edge = secondOutputStart(m_size);
    if (edge == 0)
        QSKIP("needs a second output");
    QImage overlay;
    QVERIFY2(showOverlayOnBothOutputs(overlay), qPrintable(m_error));
    // The frozen picture shows the cursor where Start was clicked.
    const QRect clickedCursor = cursorBox(pointerAt());
    // Only moved, never pressed: the keys still mark on the overlay.
    const QPoint onTheSecond(edge + 300, 400);
    QVERIFY(pointer(arriveAt(onTheSecond)));
    // Once the pointer has left the second output, sway 1.7 shows the part there straight from
    // its buffer, and its screen copy of that output may keep the cursor where it last stood.
    QRegion passedCursor;
    if (andBack) {
        QVERIFY(pointer(arriveAt(QPoint(600, 400))));
        passedCursor = cursorBox(onTheSecond);
    }
    QVERIFY(keys({ QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"),
        QStringLiteral("Right"), QStringLiteral("-m"), QStringLiteral("shift") }));
    // The frame grows by a pixel, and nothing else shows on either output.
    QImage widened;
    QVERIFY2(waitFor([&] {
        widened = screenshot();
        return !widened.isNull()
            && differWithin(widened, overlay, QRegion(selectionCorner) - clickedCursor);
    }),
        "the key did not reach the overlay");
    QCOMPARE(differences(widened, notCompared() + clickedCursor + passedCursor), QString());
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    QVERIFY2(pictureShown(QRect(15, 4, 28, 38)), qPrintable(m_error));
}

QTEST_GUILESS_MAIN(SwayTest)
#include "sway_e2e_test.moc"
