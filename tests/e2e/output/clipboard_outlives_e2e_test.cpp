#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "session/KestrovaSession.h"
#include "support/ClipboardServers.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QProcess>

#include <xcb/xcb.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const QRect region(100, 60, 150, 110);

enum class Manager { None, Clipman, HandOver };
// How the program is ended.
enum class Ending { ExitButton, CloseBox, Terminated };

// Whether a client owns the CLIPBOARD_MANAGER selection on the test's display: the sign that a
// clipboard manager that takes the hand-over runs.
bool managerRuns()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "CLIPBOARD_MANAGER";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr),
            &std::free);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
                xcb_get_selection_owner_reply(
                    connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
                &std::free);
            owned = owner && owner->owner != XCB_WINDOW_NONE;
        }
    }
    xcb_disconnect(connection);
    return owned;
}

} // namespace

// The copied picture outlives the program: after Copy and Exit a paste still gives exactly the
// picture, handed to a clipboard manager where one runs, served by the program's background
// server where none does; and that server ends once another program takes the clipboard.
class ClipboardOutlivesE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureOutlivesTheProgram_data();
    void pictureOutlivesTheProgram();
};

void ClipboardOutlivesE2eTest::pictureOutlivesTheProgram_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<Ending>("ending");

    QTest::newRow("no manager, Exit") << Manager::None << Ending::ExitButton;
    QTest::newRow("no manager, close box") << Manager::None << Ending::CloseBox;
    QTest::newRow("no manager, SIGTERM") << Manager::None << Ending::Terminated;
    QTest::newRow("xfce4-clipman, Exit") << Manager::Clipman << Ending::ExitButton;
    QTest::newRow("a manager that takes the hand-over, Exit")
        << Manager::HandOver << Ending::ExitButton;
    QTest::newRow("a manager that takes the hand-over, close box")
        << Manager::HandOver << Ending::CloseBox;
}

void ClipboardOutlivesE2eTest::pictureOutlivesTheProgram()
{
    QFETCH(Manager, manager);
    QFETCH(Ending, ending);

    QProcess clipman;
    if (manager == Manager::Clipman) {
        clipman.setProgram(QStringLiteral("xfce4-clipman"));
        clipman.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        clipman.start();
        QVERIFY2(clipman.waitForStarted(10000), "xfce4-clipman did not start");
        QTRY_VERIFY2_WITH_TIMEOUT(managerRuns(), "xfce4-clipman took no CLIPBOARD_MANAGER", 20000);
    } else if (manager == Manager::HandOver) {
        clipman.setProgram(qEnvironmentVariable("KESTROVA_HAND_OVER_MANAGER"));
        clipman.start();
        QVERIFY2(clipman.waitForReadyRead(20000), "the hand-over manager did not start");
        QCOMPARE(clipman.readLine().trimmed(), QByteArray("ready"));
        QVERIFY(managerRuns());
    } else {
        QVERIFY(!managerRuns());
    }
    QVERIFY(ClipboardServers::onThisDisplay().isEmpty());

    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    QVERIFY2(session.clickInMain(KestrovaSession::copyButton()), qPrintable(session.error()));
    KestrovaSession::settle(500);
    XTool &x = session.x();
    const auto copied = ImageComparison::againstPattern(x.clipboardImage(), region.topLeft());
    QVERIFY2(copied.matches, qPrintable(copied.message));

    switch (ending) {
    case Ending::ExitButton:
        QVERIFY2(session.clickInMain(KestrovaSession::exitButton()), qPrintable(session.error()));
        break;
    case Ending::CloseBox:
        QVERIFY2(x.closeWindow(session.mainWindow()), qPrintable(x.lastError()));
        break;
    case Ending::Terminated:
        // As the session does when it ends, or `kill` does.
        QVERIFY(::kill(static_cast<pid_t>(session.program().processId()), SIGTERM) == 0);
        break;
    }
    const std::optional<int> exitCode = session.program().waitForExit(30000);
    QVERIFY2(exitCode, qPrintable(session.program().errorString()));
    QCOMPARE(*exitCode, 0);

    // The program is gone; the picture is still there, exactly.
    // A manager takes the clipboard a moment after its owner has gone; until then a paste finds
    // nothing.
    auto kept = ImageComparison::againstPattern(x.clipboardImage(), region.topLeft());
    for (QDeadlineTimer deadline(10000); !kept.matches && !deadline.hasExpired();) {
        QTest::qWait(100);
        kept = ImageComparison::againstPattern(x.clipboardImage(), region.topLeft());
    }
    QVERIFY2(kept.matches, qPrintable(kept.message));
    const QList<qint64> servers = ClipboardServers::onThisDisplay();
    if (manager == Manager::None) {
        QCOMPARE(servers.size(), 1);
        qInfo("the background server %lld uses %s", servers.constFirst(),
            ClipboardServers::memory(servers.constFirst()).join(", ").constData());
    } else if (manager == Manager::HandOver) {
        // The manager confirmed the hand-over: it keeps the picture, and no server is started.
        QVERIFY2(servers.isEmpty(), "a server was started though the manager kept the picture");
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += clipman.readAll()).contains("kept "), 10000);
    } else {
        // xfce4-clipman keeps a copy of every clipboard as it changes rather than answering the
        // hand-over, so the program cannot know it is kept and serves it on too; at most one
        // server, then.
        QVERIFY(servers.size() <= 1);
    }

    // Another program takes the clipboard: the server ends by itself.
    QVERIFY2(
        x.setClipboardText(QStringLiteral("text from another program")), qPrintable(x.lastError()));
    QTRY_VERIFY2_WITH_TIMEOUT(ClipboardServers::onThisDisplay().isEmpty(),
        "the background server is still running", 20000);
    QCOMPARE(x.clipboardText(), QStringLiteral("text from another program"));

    if (manager != Manager::None) {
        clipman.terminate();
        if (!clipman.waitForFinished(5000))
            clipman.kill();
    }
}

QTEST_GUILESS_MAIN(ClipboardOutlivesE2eTest)
#include "clipboard_outlives_e2e_test.moc"
