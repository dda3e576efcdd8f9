/*
 * Drives the program from outside through its X windows, found by title, moved over and clicked at
 * positions worked out from twips, then polled until they show the expected state. start() has to
 * succeed before anything that clicks or reads the main window, since it stores the window id the
 * later steps rely on. A capture then goes from the Start button to the overlay and back to that
 * same window. Steps that fail through fail() leave their reason in one shared message, which the
 * next failure replaces.
 */
#include "session/KestrovaSession.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

const QString KestrovaSession::greetingTitle
    = QStringLiteral("Kestrova --- For Win98/ME/NT/2000/XP");
const QString KestrovaSession::windowTitle = QStringLiteral("Kestrova");

namespace {

constexpr int startTimeoutMs = 20000;
constexpr int stepTimeoutMs = 10000;

// The search takes a regular expression, and the greeting's title begins with the main window's
// whole title. Without the anchors a search for the main window would match the greeting box as
// well.
QString exactly(const QString &title)
{
    return QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
}

// A button's centre from its place in twips.
QPoint centreOf(int left, int top, int width, int height)
{
    // Place and size are rounded to pixels separately before halving. At 15 twips per pixel the
    // Start button's 120, 70, 615, 660 become 8, 5, 41, 44, so its centre is (28, 27).
    return QPoint(KestrovaSession::pixels(left) + KestrovaSession::pixels(width) / 2,
        KestrovaSession::pixels(top) + KestrovaSession::pixels(height) / 2);
}

} // namespace

KestrovaSession::KestrovaSession() = default;

KestrovaSession::~KestrovaSession() = default;

// Returns false in every case, so a caller can report and leave in one statement.
bool KestrovaSession::fail(const QString &message)
{
    m_error = message;
    if (!m_x.lastError().isEmpty())
        m_error += QStringLiteral(" (") + m_x.lastError() + QLatin1Char(')');
    m_error += QStringLiteral("\n") + m_program.errorString();
    return false;
}

bool KestrovaSession::startToGreeting(const QStringList &arguments)
{
    if (m_program.binary().isEmpty())
        return fail(QStringLiteral("KESTROVA_BINARY is not set"));
    if (!m_program.start(arguments))
        return fail(QStringLiteral("the program did not start"));
    m_greeting = m_x.waitForWindow(exactly(greetingTitle), startTimeoutMs);
    if (!m_greeting)
        return fail(QStringLiteral("no greeting box appeared"));
    return true;
}

bool KestrovaSession::start(const QStringList &arguments)
{
    if (!startToGreeting(arguments))
        return false;
    // The box must have the focus for Return to answer it.
    m_x.activate(*m_greeting);
    settle();
    if (!m_x.key(QStringLiteral("Return")))
        return fail(QStringLiteral("Return did not reach the greeting box"));
    if (!m_x.waitForNoWindow(exactly(greetingTitle), stepTimeoutMs))
        return fail(QStringLiteral("the greeting box did not go away"));
    const auto main = m_x.waitForWindow(exactly(windowTitle), startTimeoutMs);
    if (!main)
        return fail(QStringLiteral("no main window appeared"));
    // The overlay carries the same title, so from here on the main window is recognised by this
    // id.
    m_main = *main;
    settle();
    return true;
}

QRect KestrovaSession::mainClient() { return m_x.windowGeometry(m_main); }

QSize KestrovaSession::screenSize()
{
    // An unset variable splits into a single empty part, so the size then comes from a screenshot.
    const QStringList parts = qEnvironmentVariable("KESTROVA_SCREEN_SIZE").split(QLatin1Char('x'));
    if (parts.size() == 2)
        return QSize(parts[0].toInt(), parts[1].toInt());
    return m_x.screenshot().size();
}

bool KestrovaSession::clickInMain(QPoint client, XTool::Button button, int count)
{
    // Asked anew for each click, so a test may move the window between clicks.
    const QRect area = mainClient();
    if (area.isEmpty())
        return fail(QStringLiteral("the main window has no geometry"));
    if (!m_x.mouseMove(area.topLeft() + client))
        return fail(QStringLiteral("the pointer did not move"));
    settle(50);
    if (!m_x.click(button, count))
        return fail(QStringLiteral("the click did not happen"));
    return true;
}

std::optional<XTool::WindowId> KestrovaSession::findOverlay()
{
    const QSize screen = screenSize();
    for (XTool::WindowId window : m_x.searchWindows(exactly(windowTitle), true)) {
        // Title alone can't tell the overlay from the main window; covering the screen exactly
        // from its top-left corner does.
        if (m_x.windowGeometry(window) == QRect(QPoint(0, 0), screen))
            return window;
    }
    return std::nullopt;
}

bool KestrovaSession::startCapture()
{
    if (!clickInMain(startButton()))
        return false;
    return waitForOverlay();
}

bool KestrovaSession::waitForOverlay()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < stepTimeoutMs) {
        if (findOverlay()) {
            // The overlay takes the keyboard once it is mapped; give it a moment to do so.
            settle(300);
            return true;
        }
        QTest::qWait(50);
    }
    return fail(QStringLiteral("the overlay did not cover the screen"));
}

bool KestrovaSession::waitForMainShown(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Both conditions matter: the overlay must be gone, and the id found must be the main
        // window's own.
        if (!findOverlay() && m_x.searchWindows(exactly(windowTitle), true).contains(m_main)) {
            settle(300);
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

bool KestrovaSession::finishCapture(const QString &keys)
{
    // With empty keys nothing is pressed and the call just waits, for a capture ended some other
    // way.
    if (!keys.isEmpty() && !m_x.key(keys))
        return fail(QStringLiteral("the keys did not reach the overlay: ") + keys);
    if (!waitForMainShown(stepTimeoutMs))
        return fail(QStringLiteral("the main window did not come back after ") + keys);
    return true;
}

// At 15 twips per pixel this gives (8 + 2 + 2, 76 + 2 + 2), that is (12, 80).
QPoint KestrovaSession::viewportOrigin()
{
    // kadO stands at (120, 1140) twips, its sunken border is two pixels, and kadI lies 30 twips
    // inside kadO's client area.
    return QPoint(pixels(120) + 2 + pixels(30), pixels(1140) + 2 + pixels(30));
}

QImage KestrovaSession::viewport(QSize pictureSize)
{
    const QRect area = mainClient();
    if (area.isEmpty())
        return QImage();
    const QRect picture(area.topLeft() + viewportOrigin(), pictureSize);
    return steadyShot(picture);
}

QImage KestrovaSession::steadyShot(const QRect &area)
{
    // A compositor fades windows in and out; what the screen shows counts once two
    // screenshots in a row agree.
    QImage last;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QImage shot = m_x.screenshot();
        if (shot.isNull())
            return QImage();
        const QImage part = area.isNull() ? shot : shot.copy(area);
        // The first shot has only a null image to compare with, so agreement takes at least two.
        // After the time limit the latest shot is returned even if the screen is still changing.
        if (part == last || clock.elapsed() > stepTimeoutMs)
            return part;
        last = part;
        settle(50);
    }
}

QPoint KestrovaSession::startButton() { return centreOf(120, 70, 615, 660); }

QPoint KestrovaSession::saveButton() { return centreOf(720, 70, 615, 660); }

QPoint KestrovaSession::copyButton() { return centreOf(1320, 70, 615, 660); }

QPoint KestrovaSession::exitButton() { return centreOf(1920, 70, 495, 660); }

// A missing, unreadable or non-positive setting counts as 96 dots per inch, 15 twips per pixel;
// 120 gives 12.
double KestrovaSession::twipsPerPixel()
{
    bool ok = false;
    const int dpi = qEnvironmentVariableIntValue("KESTROVA_DPI", &ok);
    return ok && dpi > 0 ? 1440.0 / dpi : 15.0;
}

int KestrovaSession::pixels(double twips)
{
    // In the default rounding mode 30 twips at 12 per pixel, 2.5, become 2; std::round would give
    // 3 and shift the viewport's origin.
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel()));
}

void KestrovaSession::settle(int ms) { QTest::qWait(ms); }
