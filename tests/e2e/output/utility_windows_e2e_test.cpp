// The overlay and the preview as the desktop treats them: they belong to the main window's task
// bar entry, checked with a real panel of the window manager's desktop (tint2 under openbox,
// xfce4-panel under xfwm4, each with its packaged settings), and a preview that the window
// manager minimised comes back with the next double-click on the picture.

#include "OutputSession.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QRect region(100, 60, 150, 110);

// The window's _NET_WM_STATE as xprop prints it.
QString netWmState(XTool &x, XTool::WindowId window)
{
    return QString::fromUtf8(
        x.run(QStringLiteral("xprop"),
             { QStringLiteral("-id"), XTool::hexId(window), QStringLiteral("_NET_WM_STATE") })
            .output);
}

// The desktop's panel, started as the desktop starts it, with its packaged settings: tint2 under
// openbox; xfce4-panel under xfwm4, its packaged default layout put where it looks for the
// user's so that it does not stop at its first-start question.
class Panel
{
public:
    Panel()
    {
        const bool xfce = qEnvironmentVariable("KESTROVA_WM") == QLatin1String("xfwm4");
        if (xfce) {
            const QString channel
                = QDir::homePath() + QStringLiteral("/.config/xfce4/xfconf/xfce-perchannel-xml");
            QDir().mkpath(channel);
            QFile::copy(QStringLiteral("/etc/xdg/xfce4/panel/default.xml"),
                channel + QStringLiteral("/xfce4-panel.xml"));
        }
        m_name = xfce ? QStringLiteral("xfce4-panel") : QStringLiteral("tint2");
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(m_name, {});
    }
    ~Panel()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(10000); }
    QString name() const { return m_name; }

private:
    QString m_name;
    QProcess m_process;
};

} // namespace

class UtilityWindowsE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void utilityWindowsStayOutOfTheTaskBar();
    void minimisedPreviewComesBack();
};

// The overlay and the preview ask to be left out of task bars; a panel shows the main window's
// entry alone with either of them up (the screenshots are looked at).
void UtilityWindowsE2eTest::utilityWindowsStayOutOfTheTaskBar()
{
    Panel panel;
    QVERIFY2(panel.started(), qPrintable(panel.name()));
    KestrovaSession::settle(2000);
    KestrovaSession session;
    OutputSession output(session);
    XTool &x = session.x();
    QVERIFY2(session.start(), qPrintable(session.error()));
    KestrovaSession::settle(500);
    ScreenshotArchive::save(x.screenshot(), panel.name() + QStringLiteral("-main-window"));
    QVERIFY(!netWmState(x, session.mainWindow()).contains(QLatin1String("SKIP_TASKBAR")));

    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    const auto overlay = x.activeWindow();
    QVERIFY(overlay && *overlay != session.mainWindow());
    QVERIFY2(netWmState(x, *overlay).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")),
        qPrintable(netWmState(x, *overlay)));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));

    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    const auto preview = output.waitForPreview();
    QVERIFY2(preview, qPrintable(output.error()));
    KestrovaSession::settle(500);
    ScreenshotArchive::save(x.screenshot(), panel.name() + QStringLiteral("-preview-open"));
    QVERIFY2(netWmState(x, *preview).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")),
        qPrintable(netWmState(x, *preview)));
    QVERIFY(x.closeWindow(session.mainWindow()));
    QVERIFY(session.program().waitForExit(10000));
}

// The window manager's minimise button on the preview (openbox gives every window one, whatever
// the window asks) hides it; a double-click on the picture brings it back to the front.
void UtilityWindowsE2eTest::minimisedPreviewComesBack()
{
    KestrovaSession session;
    OutputSession output(session);
    XTool &x = session.x();
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    const auto preview = output.waitForPreview();
    QVERIFY2(preview, qPrintable(output.error()));
    KestrovaSession::settle(500);
    const QRect frame = x.windowGeometry(*preview).adjusted(-8, -30, 8, 8);
    ScreenshotArchive::save(x.screenshot().copy(frame),
        QStringLiteral("preview-window-buttons-") + qEnvironmentVariable("KESTROVA_WM"));

    // Maximising, which a window manager may offer all the same, leaves its size as it is.
    const QSize size = x.windowGeometry(*preview).size();
    QVERIFY(x.run(QStringLiteral("wmctrl"),
                 { QStringLiteral("-i"), QStringLiteral("-r"), XTool::hexId(*preview),
                     QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz") })
                .ok());
    KestrovaSession::settle(500);
    QTRY_COMPARE_WITH_TIMEOUT(x.windowGeometry(*preview).size(), size, 5000);

    QVERIFY(x.run(QStringLiteral("xdotool"),
                 { QStringLiteral("windowminimize"), XTool::hexId(*preview) })
                .ok());
    QVERIFY2(output.waitForNoPreview(), qPrintable(output.error()));
    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    const auto back = output.waitForPreview();
    QVERIFY2(back, qPrintable(output.error()));
    QCOMPARE(*back, *preview);
    QTRY_COMPARE_WITH_TIMEOUT(x.activeWindow().value_or(0), *preview, 5000);
    QVERIFY(x.closeWindow(session.mainWindow()));
    QVERIFY(session.program().waitForExit(10000));
}

QTEST_GUILESS_MAIN(UtilityWindowsE2eTest)
#include "utility_windows_e2e_test.moc"
