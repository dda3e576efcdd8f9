// The program on a headless sway session, on Qt's Wayland platform or as an X11 client under
// Xwayland (KESTROVA_PLATFORM says which), driven with wtype and a virtual pointer and read with
// grim, against the known desktop pattern that sway shows as its background.

#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"
#include "support/ProgramUnderTest.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <functional>
#include <optional>

namespace {

constexpr int stepTimeoutMs = 15000;
// The readout of the first selection, pale yellow, stands here on the overlay.
const QPoint readoutPixel(49, 48);
const QRgb readoutColour = qRgb(255, 255, 192);
// The first selection's frame, handles and readout lie inside this corner of the overlay.
const QRect selectionCorner(0, 0, 130, 70);

struct Run
{
    bool ok = false;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

QImage screenshot()
{
    const Run shot = run(QStringLiteral("grim"),
        { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-") });
    QImage image;
    if (shot.ok)
        image.loadFromData(shot.output, "PPM");
    return image.convertToFormat(QImage::Format_RGB32);
}

bool keys(const QStringList &arguments)
{
    // wtype loses the first key of a fresh virtual keyboard without a short delay first.
    QStringList all { QStringLiteral("-s"), QStringLiteral("200") };
    return run(QStringLiteral("wtype"), all + arguments).ok;
}

bool pointer(const QStringList &actions)
{
    const QString tool = qEnvironmentVariable("KESTROVA_POINTER_TOOL");
    const QString size = qEnvironmentVariable("KESTROVA_SWAY_LAYOUT");
    return run(tool, QStringList { size } + actions).ok;
}

// The first output's scale: sway and the program's main window count in its logical pixels,
// grim, the pointer tool and the overlay in device pixels.
int outputScale() { return std::max(1, qEnvironmentVariableIntValue("KESTROVA_SWAY_SCALE")); }

bool click(QPoint at)
{
    // A fresh virtual pointer's first event is only its arrival; the press follows a move.
    const QString x = QString::number(at.x());
    const QString y = QString::number(at.y());
    return pointer({ QStringLiteral("move"), x, y, QStringLiteral("sleep"), QStringLiteral("50"),
        QStringLiteral("move"), x, y, QStringLiteral("down"), QStringLiteral("up") });
}

// The program's windows as sway sees them: every view of its process.
struct View
{
    QRect content;
    bool fullscreen = false;
};

void collectViews(const QJsonObject &node, qint64 pid, QList<View> &views)
{
    if (node.value(QStringLiteral("pid")).toInteger() == pid) {
        const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
        const QJsonObject inner = node.value(QStringLiteral("window_rect")).toObject();
        const QJsonObject own = node.value(QStringLiteral("geometry")).toObject();
        const int width = own.value(QStringLiteral("width")).toInt();
        const int height = own.value(QStringLiteral("height")).toInt();
        // sway centres a Wayland view that is smaller than its place in the layout; an X11
        // window keeps its place's top-left corner.
        const bool centred
            = node.value(QStringLiteral("shell")).toString() != QStringLiteral("xwayland");
        const int x = rect.value(QStringLiteral("x")).toInt()
            + inner.value(QStringLiteral("x")).toInt()
            + (centred ? std::max(0, (inner.value(QStringLiteral("width")).toInt() - width) / 2)
                       : 0);
        const int y = rect.value(QStringLiteral("y")).toInt()
            + inner.value(QStringLiteral("y")).toInt()
            + (centred ? std::max(0, (inner.value(QStringLiteral("height")).toInt() - height) / 2)
                       : 0);
        views.append({ QRect(x, y, width, height),
            node.value(QStringLiteral("fullscreen_mode")).toInt() != 0 });
    }
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            collectViews(child.toObject(), pid, views);
    }
}

QList<View> views(qint64 pid)
{
    const Run tree
        = run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") });
    QList<View> found;
    if (tree.ok)
        collectViews(QJsonDocument::fromJson(tree.output).object(), pid, found);
    return found;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs = stepTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return true;
        QThread::msleep(40);
    }
    return done();
}

// Where `block` stands in `shot` other than at `exceptAt`, if anywhere.
std::optional<QPoint> findBlock(const QImage &shot, const QImage &block, QPoint exceptAt)
{
    const QRgb first = block.pixel(0, 0);
    for (int y = 0; y + block.height() <= shot.height(); ++y) {
        for (int x = 0; x + block.width() <= shot.width(); ++x) {
            if (shot.pixel(x, y) != first || QPoint(x, y) == exceptAt)
                continue;
            if (shot.copy(QRect(QPoint(x, y), block.size())) == block)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The pattern's `region` as the main window shows it: each picture pixel on one of the window's
// logical pixels, which a scaled output draws as scale x scale device pixels.
QImage shownInMainWindow(const QSize &layout, const QRect &region)
{
    const QImage block = DesktopPattern::image(layout).copy(region);
    return outputScale() == 1 ? block : block.scaled(block.size() * outputScale());
}

// Where `shot` differs from the pattern outside `except`: empty when nowhere, otherwise how
// many pixels and the rectangle around them.
QString differences(const QImage &shot, const QRect &except)
{
    int count = 0;
    QRect around;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!except.contains(x, y) && shot.pixel(x, y) != DesktopPattern::at(x, y)) {
                ++count;
                around = around.united(QRect(x, y, 1, 1));
            }
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ from the desktop within (%2, %3) %4 x %5")
        .arg(count)
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

} // namespace

class SwayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void overlayShowsThePatternAndKeysMarkExactly();
    void mouseMarksExactly();
    void mainWindowNeverInTheOverlay();
    void unreadableDesktopGivesOneBox();
    // Run on a layout of two outputs.
    void overlaySpansBothOutputsAndMarksAcross();
    void marksOnTheSecondOutput();

private:
    bool start(const QString &waylandDisplay = QString());
    std::optional<View> mainWindow();
    bool startCapture();
    bool finishCapture(const QStringList &keyArguments);
    bool fail(const QString &message);

    QList<View> views() const { return ::views(m_pid); }

    std::unique_ptr<ProgramUnderTest> m_program;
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
    m_program->setEnvironmentVariable(
        QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("KESTROVA_PLATFORM"));
}

void SwayTest::cleanup()
{
    m_program.reset();
    // The next test starts from an empty desktop.
    waitFor([this] { return views().isEmpty(); }, 5000);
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

bool SwayTest::startCapture()
{
    // The overlay is up when its readout shows where the selection is.
    const auto overlayUp = [] {
        const QImage shot = screenshot();
        return !shot.isNull() && shot.pixel(readoutPixel) == readoutColour;
    };
    // An X11 window that sway has just mapped may miss a click; while the main window is still
    // there unchanged, the click has not started a capture and is given again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<View> main = mainWindow();
        if (!main)
            return fail(QStringLiteral("no main window to click Start on"));
        if (!click((main->content.topLeft() + KestrovaSession::startButton()) * outputScale()))
            return fail(QStringLiteral("the pointer tool failed"));
        if (waitFor(overlayUp, 4000))
            return true;
        if (!mainWindow())
            break;
    }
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

void SwayTest::overlayShowsThePatternAndKeysMarkExactly()
{
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    const QImage overlay = screenshot();
    QCOMPARE(overlay.size(), m_size);
    QCOMPARE(differences(overlay, selectionCorner), QString());
    // Shift+Right moves corner 0 ten pixels: the region (15, 4) to (42, 41).
    QVERIFY2(finishCapture({ QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"),
                 QStringLiteral("Right"), QStringLiteral("-m"), QStringLiteral("shift"),
                 QStringLiteral("-k"), QStringLiteral("Return") }),
        qPrintable(m_error));
    const QRect region(15, 4, 28, 38);
    QImage shot;
    std::optional<QPoint> at;
    QVERIFY(waitFor([&] {
        shot = screenshot();
        at = findBlock(shot, shownInMainWindow(m_size, region), region.topLeft());
        return at.has_value();
    }));
}

void SwayTest::mouseMarksExactly()
{
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY(pointer({ QStringLiteral("move"), QStringLiteral("300"), QStringLiteral("200"),
        QStringLiteral("sleep"), QStringLiteral("50"), QStringLiteral("move"),
        QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("down"),
        QStringLiteral("move"), QStringLiteral("350"), QStringLiteral("230"),
        QStringLiteral("move"), QStringLiteral("400"), QStringLiteral("260"),
        QStringLiteral("up") }));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    const QRect region(300, 200, 101, 61);
    QVERIFY(waitFor([&] {
        return findBlock(screenshot(), shownInMainWindow(m_size, region), region.topLeft())
            .has_value();
    }));
}

void SwayTest::mainWindowNeverInTheOverlay()
{
    QVERIFY2(start(), qPrintable(m_error));
    for (int capture = 0; capture < 20; ++capture) {
        QVERIFY2(
            startCapture(), qPrintable(QStringLiteral("capture %1: %2").arg(capture).arg(m_error)));
        const QImage overlay = screenshot();
        const QString differing = differences(overlay, selectionCorner);
        QVERIFY2(differing.isEmpty(),
            qPrintable(QStringLiteral("capture %1: %2").arg(capture).arg(differing)));
        QVERIFY2(
            finishCapture({ QStringLiteral("-k"), QStringLiteral("Escape") }), qPrintable(m_error));
    }
}

void SwayTest::unreadableDesktopGivesOneBox()
{
    // An X11 client under Xwayland whose Wayland display cannot be reached has no way left to
    // read the desktop; on Qt's Wayland platform the program could not run at all that way.
    if (qEnvironmentVariable("KESTROVA_PLATFORM") != QStringLiteral("xcb"))
        QSKIP("needs the program as an X11 client");
    QVERIFY2(start(QStringLiteral("kestrova-no-such-display")), qPrintable(m_error));
    // The box comes next to the main window; no overlay comes at all. A click that a window
    // just mapped by sway missed is given again; Start is ignored while a run is going on.
    bool overlaySeen = false;
    const auto boxShown = [&] {
        const QList<View> found = views();
        for (const View &view : found)
            overlaySeen = overlaySeen || view.fullscreen;
        return found.size() == 2;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        const std::optional<View> main = mainWindow();
        if (main)
            QVERIFY(
                click((main->content.topLeft() + KestrovaSession::startButton()) * outputScale()));
        shown = waitFor(boxShown, 5000);
    }
    QVERIFY(shown);
    QVERIFY(!overlaySeen);
    QVERIFY(finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }));
    // The main window is back and the program goes on.
    QVERIFY(mainWindow());
    QVERIFY(m_program->isRunning());
}

namespace {

// Presses at `from`, moves to `to` in two steps and lets go.
bool drag(QPoint from, QPoint to)
{
    const auto n = [](int v) { return QString::number(v); };
    const QPoint middle = (from + to) / 2;
    return pointer({ QStringLiteral("move"), n(from.x()), n(from.y()), QStringLiteral("sleep"),
        QStringLiteral("50"), QStringLiteral("move"), n(from.x()), n(from.y()),
        QStringLiteral("down"), QStringLiteral("move"), n(middle.x()), n(middle.y()),
        QStringLiteral("move"), n(to.x()), n(to.y()), QStringLiteral("up") });
}

} // namespace

void SwayTest::overlaySpansBothOutputsAndMarksAcross()
{
    const QStringList first = qEnvironmentVariable("KESTROVA_SWAY_SIZE").split(QLatin1Char('x'));
    if (first.value(0).toInt() >= m_size.width())
        QSKIP("needs a second output");
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    // The second output's part comes in its own window; it shows once sway has mapped it.
    QString differing;
    QVERIFY2(waitFor([&] {
        differing = differences(screenshot(), selectionCorner);
        return differing.isEmpty();
    }),
        qPrintable(differing));
    // From the first output into the second.
    const int edge = first.value(0).toInt();
    QVERIFY(drag(QPoint(edge - 80, 300), QPoint(edge + 70, 400)));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    const QRect region(edge - 80, 300, 151, 101);
    QVERIFY(waitFor([&] {
        return findBlock(screenshot(), shownInMainWindow(m_size, region), region.topLeft())
            .has_value();
    }));
}

void SwayTest::marksOnTheSecondOutput()
{
    const QStringList first = qEnvironmentVariable("KESTROVA_SWAY_SIZE").split(QLatin1Char('x'));
    if (first.value(0).toInt() >= m_size.width())
        QSKIP("needs a second output");
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    const int edge = first.value(0).toInt();
    QVERIFY(waitFor([&] { return differences(screenshot(), selectionCorner).isEmpty(); }));
    // Pressed, moved and let go on the second output's window.
    QVERIFY(drag(QPoint(edge + 120, 500), QPoint(edge + 220, 560)));
    QVERIFY2(
        finishCapture({ QStringLiteral("-k"), QStringLiteral("Return") }), qPrintable(m_error));
    const QRect region(edge + 120, 500, 101, 61);
    QVERIFY(waitFor([&] {
        return findBlock(screenshot(), shownInMainWindow(m_size, region), region.topLeft())
            .has_value();
    }));
}

QTEST_GUILESS_MAIN(SwayTest)
#include "sway_e2e_test.moc"
