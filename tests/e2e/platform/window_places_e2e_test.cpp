#include "harness/ProgramUnderTest.h"
#include "harness/XTool.h"
#include "platform/windowsystem/WindowPlaces.h"

#include <QTest>
#include <QWidget>

#include <memory>

namespace {

const QString probeTitle = QStringLiteral("^HarnessProbe$");

void settle(int ms = 300) { QTest::qWait(ms); }

} // namespace

// The places of the windows on a real X display, as the overlay's window pick takes them with
// the frozen desktop: every shown window's outer rectangle, the window manager's frame included,
// topmost first, without the program's own windows and without minimised ones. Run under openbox
// with its packaged settings, and once more on a bare X server with no window manager at all.
class WindowPlacesE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shownWindowsTopmostFirst();
    void ownAndHiddenWindowsAreLeftOut();

private:
    // Starts a probe window, another program's, and moves it to `topLeft`.
    std::optional<XTool::WindowId> startProbe(ProgramUnderTest &probe, QPoint topLeft);
    void raise(XTool::WindowId window);

    XTool m_x;
    bool m_managed = false;
    std::unique_ptr<QWidget> m_own;
    std::unique_ptr<ProgramUnderTest> m_lowerProbe;
    std::unique_ptr<ProgramUnderTest> m_upperProbe;
    XTool::WindowId m_lower = 0;
    XTool::WindowId m_upper = 0;
};

void WindowPlacesE2eTest::initTestCase()
{
    const QString probe = qEnvironmentVariable("KESTROVA_PROBE");
    QVERIFY2(!probe.isEmpty(), "KESTROVA_PROBE names the probe window's executable");
    m_managed = !qEnvironmentVariableIsEmpty("KESTROVA_WM");
    // One of the test's own windows, as the program's own would be.
    m_own = std::make_unique<QWidget>();
    m_own->setWindowTitle(QStringLiteral("OwnWindow"));
    m_own->setGeometry(60, 80, 200, 150);
    m_own->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_own.get()));
    m_lowerProbe = std::make_unique<ProgramUnderTest>(probe);
    m_upperProbe = std::make_unique<ProgramUnderTest>(probe);
    const auto lower = startProbe(*m_lowerProbe, QPoint(400, 300));
    QVERIFY2(lower, qPrintable(m_x.lastError()));
    m_lower = *lower;
    const auto upper = startProbe(*m_upperProbe, QPoint(500, 380));
    QVERIFY2(upper, qPrintable(m_x.lastError()));
    m_upper = *upper;
}

void WindowPlacesE2eTest::cleanupTestCase()
{
    m_lowerProbe.reset();
    m_upperProbe.reset();
}

std::optional<XTool::WindowId> WindowPlacesE2eTest::startProbe(
    ProgramUnderTest &probe, QPoint topLeft)
{
    const QList<XTool::WindowId> before = m_x.searchWindows(probeTitle);
    if (!probe.start() || !probe.waitForLine(QStringLiteral("shown")))
        return std::nullopt;
    std::optional<XTool::WindowId> window;
    for (int attempt = 0; attempt < 50 && !window; ++attempt) {
        for (const XTool::WindowId found : m_x.searchWindows(probeTitle)) {
            if (!before.contains(found))
                window = found;
        }
        if (!window)
            settle(100);
    }
    if (!window || !m_x.moveWindow(*window, topLeft))
        return std::nullopt;
    settle();
    return window;
}

void WindowPlacesE2eTest::raise(XTool::WindowId window)
{
    // Through the window manager where one runs, which restacks its frame; otherwise the
    // window itself is raised.
    const XTool::Result raised = m_x.run(QStringLiteral("xdotool"),
        { m_managed ? QStringLiteral("windowactivate") : QStringLiteral("windowraise"),
            XTool::hexId(window) });
    QVERIFY2(raised.ok(), raised.errors.constData());
    settle();
}

void WindowPlacesE2eTest::shownWindowsTopmostFirst()
{
    const QRect lower = m_x.frameGeometry(m_lower);
    const QRect upper = m_x.frameGeometry(m_upper);
    QVERIFY2(lower.isValid() && upper.isValid(), qPrintable(m_x.lastError()));
    // Under a window manager the frame lies around the client area.
    if (m_managed)
        QVERIFY(
            lower.contains(m_x.windowGeometry(m_lower)) && lower != m_x.windowGeometry(m_lower));
    raise(m_upper);
    QCOMPARE(platform::WindowPlaces::take(), std::optional<QList<QRect>>({ upper, lower }));
    raise(m_lower);
    QCOMPARE(platform::WindowPlaces::take(), std::optional<QList<QRect>>({ lower, upper }));
}

void WindowPlacesE2eTest::ownAndHiddenWindowsAreLeftOut()
{
    const QRect upper = m_x.frameGeometry(m_upper);
    // Minimised where a window manager can, or else taken off the screen.
    const XTool::Result hidden = m_x.run(QStringLiteral("xdotool"),
        { m_managed ? QStringLiteral("windowminimize") : QStringLiteral("windowunmap"),
            XTool::hexId(m_lower) });
    QVERIFY2(hidden.ok(), hidden.errors.constData());
    settle();
    QCOMPARE(platform::WindowPlaces::take(), std::optional<QList<QRect>>({ upper }));
}

QTEST_MAIN(WindowPlacesE2eTest)
#include "window_places_e2e_test.moc"
