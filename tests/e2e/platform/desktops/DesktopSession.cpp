/*
 * Lets a test act on a running desktop session: press keys, move and drag the pointer, take
 * screenshots, change the background and look for picture files left on disk. Gestures are built
 * as one flat list of words and handed to a single run of the input tool, whose exit code decides
 * success. Sizes and tool paths come from environment variables that have to be set before the
 * calls. Two pieces of state are shared by the whole process: the place last asked of the pointer,
 * and a temporary folder whose files the search for pictures leaves out.
 */
#include "DesktopSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace DesktopSession {

namespace {

    // A program that cannot be started, crashes, overruns the time limit or exits with a code
    // other than 0 gives false.
    bool run(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            // Waits again so that the killed process is gone before its QProcess is destroyed.
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Reads "1280x1024" as 1280 by 1024. An unset variable splits into one part and gives an
    // invalid size, which isEmpty() reports as empty.
    QSize sizeIn(const char *variable)
    {
        const QStringList size = qEnvironmentVariable(variable).split(QLatin1Char('x'));
        return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
    }

    // The tests' own pictures: screenshots and the desktop pictures they show, which are no
    // files of the program's.
    const QTemporaryDir &ownFolder()
    {
        // Created on first use and then kept, so every caller sees the same path until the process
        // ends and the folder is removed.
        static const auto folder = std::make_unique<QTemporaryDir>();
        return *folder;
    }

    // Where pointerPlace() put the pointer last.
    std::optional<QPoint> lastPointerPlace;

    // Has a side effect besides building the words: the place is remembered at once, before the
    // tool has run and whether or not it succeeds.
    QStringList pointerPlace(QPoint at)
    {
        lastPointerPlace = at;
        return { QStringLiteral("move"), QString::number(at.x()), QString::number(at.y()) };
    }

    // A press or a release is taken where the desktop has seen the pointer arrive: a moment
    // after the move.
    const QStringList settle { QStringLiteral("sleep"), QStringLiteral("150") };

    // Judges by the first bytes (PNG, BMP or JPEG), so a picture under a misleading file name is
    // still found.
    bool isPicture(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray head = file.read(8);
        return head.startsWith("\x89PNG") || head.startsWith("BM")
            || head.startsWith("\xff\xd8\xff");
    }

} // namespace

QString desktop() { return qEnvironmentVariable("KESTROVA_DESKTOP"); }

bool onGnome() { return desktop() == QLatin1String("gnome"); }

QSize layout() { return sizeIn("KESTROVA_DESKTOP_LAYOUT"); }

QRect firstOutput() { return QRect(QPoint(0, 0), sizeIn("KESTROVA_DESKTOP_SIZE")); }

// The second screen stands directly right of the first with the tops level: beside a first one
// 1280 wide it starts at (1280, 0).
QRect secondOutput()
{
    const QSize second = sizeIn("KESTROVA_DESKTOP_SECOND");
    return second.isEmpty() ? QRect() : QRect(QPoint(firstOutput().width(), 0), second);
}

QImage screenshot()
{
    const QString file = ownFolder().filePath(QStringLiteral("screenshot.png"));
    // Without this, an earlier screenshot could be read as the new one.
    QFile::remove(file);
    if (!input({ QStringLiteral("shot"), file }))
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool input(const QStringList &actions)
{
    return run(qEnvironmentVariable("KESTROVA_INPUT_TOOL"), actions);
}

bool key(const QString &name) { return input({ QStringLiteral("key"), name }); }

bool shifted(const QString &name)
{
    return input({ QStringLiteral("keydown"), QStringLiteral("shift"), QStringLiteral("key"), name,
        QStringLiteral("keyup"), QStringLiteral("shift") });
}

// The place last asked for, not one read back from the desktop.
QPoint pointerAt() { return lastPointerPlace.value_or(firstOutput().center()); }

// The square runs from 24 pixels before the point to 23 after it: (100, 100) gives (76, 76)-(123,
// 123).
QRect cursorBox(QPoint at) { return QRect(at - QPoint(24, 24), QSize(48, 48)); }

QPoint parkingPlace()
{
    const QRect last = secondOutput().isEmpty() ? firstOutput() : secondOutput();
    // bottomRight() is the last pixel inside, so 1280 x 1024 alone gives (1239, 983), and
    // cursorBox() around it still lies within the screen.
    return last.bottomRight() - QPoint(40, 40);
}

bool parkPointer() { return input(pointerPlace(parkingPlace())); }

bool click(QPoint at)
{
    return input(pointerPlace(at) + settle + QStringList { QStringLiteral("down") } + settle
        + QStringList { QStringLiteral("up") });
}

bool drag(QPoint from, QPoint to)
{
    return input(pointerPlace(from) + settle + QStringList { QStringLiteral("down") } + settle
        + pointerPlace((from + to) / 2) + pointerPlace(to) + settle
        + QStringList { QStringLiteral("up") });
}

// The longer axis sets the number of moves, rounded down, so one move can exceed the step: (0, 0)
// to (100, 30) with step 40 makes two, to (50, 15) and (100, 30). The last always lands exactly on
// the target. The step divides and must not be 0.
bool dragInSteps(QPoint from, QPoint to, int step)
{
    const QPoint way = to - from;
    const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / step);
    QStringList actions = pointerPlace(from) + settle + QStringList { QStringLiteral("down") };
    for (int done = 1; done <= steps; ++done)
        actions += pointerPlace(from + way * done / steps);
    return input(actions + settle + QStringList { QStringLiteral("up") });
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return true;
        QThread::msleep(40);
    }
    // One last look after the deadline, so a condition met during the final sleep counts, and a
    // timeout of 0 still checks once.
    return done();
}

bool showOnTheDesktop(const QImage &picture)
{
    // A null picture means going back to the pattern file.
    QString file = qEnvironmentVariable("KESTROVA_PATTERN_FILE");
    if (!picture.isNull()) {
        // A new name each time: GNOME keeps showing a picture it has already loaded.
        static int shown = 0;
        file = ownFolder().filePath(QStringLiteral("desktop-%1.png").arg(++shown));
        if (!picture.save(file, "PNG"))
            return false;
    }
    if (!onGnome())
        return run(qEnvironmentVariable("KESTROVA_ROOT_TOOL"),
            { QStringLiteral("--desktop-window"), file });
    const QString uri = QUrl::fromLocalFile(file).toString();
    // GNOME keeps separate backgrounds for its light and dark styles; setting both makes the
    // picture show under either.
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    return run(QStringLiteral("gsettings"),
               { QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri })
        && run(QStringLiteral("gsettings"),
            { QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri });
}

QStringList pictureFiles()
{
    QStringList found;
    const QString own = ownFolder().path();
    const QString pictures = qEnvironmentVariable("XDG_PICTURES_DIR");
    for (const QString &root :
        { QDir::homePath(), QDir::tempPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") }) {
        // Regular files only: a FIFO or socket would block or fail the look at its first bytes.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QFileInfo file(path);
            // The roots may lie inside one another, so a path already found is skipped.
            if (path.startsWith(own) || found.contains(path) || file.isSymLink() || !file.isFile())
                continue;
            // Under the pictures folder any file counts, whatever its content; elsewhere only its
            // first bytes decide. The added slash keeps a sibling such as "Pictures2" from
            // matching "Pictures".
            if ((!pictures.isEmpty() && path.startsWith(pictures + QLatin1Char('/')))
                || isPicture(path))
                found << path;
        }
    }
    found.sort();
    return found;
}

// Stores the answer given, or removes the stored one when the answer is empty.
bool keepScreenshotPermission(const QString &answer)
{
    const QString store = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
    // A program that runs outside any sandbox has the empty name there.
    const QList<QVariant> entry { QStringLiteral("screenshot"), QStringLiteral("screenshot"),
        QString() };
    QDBusMessage message = QDBusMessage::createMethodCall(store,
        QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), store,
        answer.isEmpty() ? QStringLiteral("DeletePermission") : QStringLiteral("SetPermission"));
    // Deleting takes table, id and program; setting also wants, after the table, a flag to create
    // it if absent, and the list of permissions at the end.
    if (answer.isEmpty())
        message.setArguments(entry);
    else
        message.setArguments({ entry[0], true, entry[1], entry[2], QStringList { answer } });
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    // Deleting what is not there is no failure: the answer is gone either way.
    return reply.type() == QDBusMessage::ReplyMessage
        || (answer.isEmpty() && reply.errorName().endsWith(QLatin1String("NotFound")));
}

} // namespace DesktopSession
