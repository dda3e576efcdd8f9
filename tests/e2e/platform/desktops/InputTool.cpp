// kestrova_desktop_input ACTION...: presses keys and moves and presses the pointer on a GNOME
// Shell or KWin desktop that has no input devices of its own (KESTROVA_DESKTOP says which), for
// the end-to-end tests. Each ACTION is "move X Y" (pixels of the whole layout), "down" and "up"
// (the left button), "button N down|up" (N as in linux/input-event-codes.h), "key NAME" (press
// and release), "keydown NAME", "keyup NAME" (NAME as in keyCode below), "sleep MS" or
// "shot FILE" (a screenshot of the whole layout, as a PNG file).
//
// kestrova_desktop_input serve SOCKET keeps one pointer and keyboard for as long as the desktop
// runs, as a user's stay plugged in, and carries out the actions sent to SOCKET; where
// KESTROVA_INPUT_SOCKET names such a socket, the first form hands its actions to it.

#include "KWinFakeInput.h"
#include "MutterInput.h"

#include <wayland-client.h>

#include <QCoreApplication>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

constexpr int leftButton = 272;

int keyCode(const QString &name)
{
    static const QHash<QString, int> codes {
        { QStringLiteral("Escape"), 1 },
        { QStringLiteral("Tab"), 15 },
        { QStringLiteral("Return"), 28 },
        { QStringLiteral("ctrl"), 29 },
        { QStringLiteral("shift"), 42 },
        { QStringLiteral("alt"), 56 },
        { QStringLiteral("space"), 57 },
        { QStringLiteral("F1"), 59 },
        { QStringLiteral("Up"), 103 },
        { QStringLiteral("Page_Up"), 104 },
        { QStringLiteral("Left"), 105 },
        { QStringLiteral("Right"), 106 },
        { QStringLiteral("Down"), 108 },
        { QStringLiteral("Page_Down"), 109 },
    };
    return codes.value(name, -1);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "kestrova_desktop_input: %s\n", qPrintable(message));
    return 1;
}

// Carries out the actions; empty when all went well, otherwise why not.
QString perform(DesktopInput &input, const QStringList &actions)
{
    for (int i = 0; i < actions.size(); ++i) {
        const QString &action = actions[i];
        const auto argument = [&](int n) { return actions.value(i + n); };
        bool ok = true;
        if (action == QLatin1String("move") && i + 2 < actions.size()) {
            ok = input.move(QPoint(argument(1).toInt(), argument(2).toInt()));
            i += 2;
        } else if (action == QLatin1String("down") || action == QLatin1String("up")) {
            ok = input.button(leftButton, action == QLatin1String("down"));
        } else if (action == QLatin1String("button") && i + 2 < actions.size()) {
            ok = input.button(argument(1).toInt(), argument(2) == QLatin1String("down"));
            i += 2;
        } else if (action.startsWith(QLatin1String("key")) && i + 1 < actions.size()) {
            const int code = keyCode(argument(1));
            if (code < 0)
                return QStringLiteral("unknown key ") + argument(1);
            if (action != QLatin1String("keyup"))
                ok = input.key(code, true);
            if (ok && action != QLatin1String("keydown"))
                ok = input.key(code, false);
            i += 1;
        } else if (action == QLatin1String("shot") && i + 1 < actions.size()) {
            if (const QString failure = input.screenshot(argument(1)); !failure.isEmpty())
                return failure;
            i += 1;
        } else if (action == QLatin1String("sleep") && i + 1 < actions.size()) {
            QThread::msleep(argument(1).toULong());
            i += 1;
        } else {
            return QStringLiteral("unknown action ") + action;
        }
        if (!ok)
            return QStringLiteral("the desktop did not take ") + action;
    }
    return {};
}

std::unique_ptr<DesktopInput> inputForDesktop()
{
    const QString desktop = qEnvironmentVariable("KESTROVA_DESKTOP");
    if (desktop == QLatin1String("gnome"))
        return std::make_unique<MutterInput>();
    if (desktop == QLatin1String("kwin"))
        return std::make_unique<KWinFakeInput>();
    return nullptr;
}

// The desktop's input, ready; none (and a word on stderr) where it cannot be had. mutter serves
// its remote-desktop API a moment before it makes sessions there: seen as an empty answer to
// the first CreateSession right after the shell came up, while a second try succeeds.
std::unique_ptr<DesktopInput> openedInput()
{
    constexpr int tries = 50;
    QString failure;
    for (int attempt = 0; attempt < tries; ++attempt) {
        std::unique_ptr<DesktopInput> input = inputForDesktop();
        if (!input) {
            fail(QStringLiteral("KESTROVA_DESKTOP must be gnome or kwin"));
            return nullptr;
        }
        failure = input->open();
        if (failure.isEmpty())
            return input;
        QThread::msleep(200);
    }
    fail(failure);
    return nullptr;
}

// One request is one line: the actions, separated by blanks. The answer is one line, "ok" or
// why not.
int serve(const QString &path)
{
    std::unique_ptr<DesktopInput> input = openedInput();
    if (!input)
        return 1;
    // KWin's events are read as they come, so that they never pile up; its going ends the tool.
    std::unique_ptr<QSocketNotifier> events;
    if (auto *kwin = dynamic_cast<KWinFakeInput *>(input.get())) {
        events = std::make_unique<QSocketNotifier>(
            wl_display_get_fd(kwin->display()), QSocketNotifier::Read);
        QObject::connect(events.get(), &QSocketNotifier::activated, [kwin] {
            if (wl_display_dispatch(kwin->display()) < 0)
                QCoreApplication::quit();
        });
    }
    QLocalServer::removeServer(path);
    QLocalServer server;
    if (!server.listen(path))
        return fail(QStringLiteral("cannot listen on ") + path);
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *client = server.nextPendingConnection();
        QObject::connect(client, &QLocalSocket::readyRead, client, [client, &input] {
            if (!client->canReadLine())
                return;
            const QString line = QString::fromUtf8(client->readLine()).trimmed();
            const QString failure
                = perform(*input, line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            client->write((failure.isEmpty() ? QStringLiteral("ok") : failure).toUtf8() + '\n');
            client->flush();
        });
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    });
    return QCoreApplication::exec();
}

int forward(const QString &path, const QStringList &actions)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000))
        return fail(QStringLiteral("cannot reach the input tool at ") + path);
    socket.write(actions.join(QLatin1Char(' ')).toUtf8() + '\n');
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(60000))
            return fail(QStringLiteral("the input tool gave no answer"));
    }
    const QString reply = QString::fromUtf8(socket.readLine()).trimmed();
    return reply == QLatin1String("ok") ? 0 : fail(reply);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments.first() == QLatin1String("serve"))
        return serve(arguments.last());
    const QString path = qEnvironmentVariable("KESTROVA_INPUT_SOCKET");
    if (!path.isEmpty())
        return forward(path, arguments);
    std::unique_ptr<DesktopInput> input = openedInput();
    if (!input)
        return 1;
    const QString failure = perform(*input, arguments);
    return failure.isEmpty() ? 0 : fail(failure);
}
