/*
 * Turns each request into a run of a command-line tool and reads the answer from what the tool
 * prints. run() starts, feeds and collects one process; runChecked() adds the verdict, and fail()
 * keeps the message for lastError(). A later success does not clear that message, so it means
 * something only right after a call that failed. Waiting is done by polling and sleeping, without
 * an event loop. One process outlives its call: the xclip that serves the clipboard, which
 * setClipboardText() replaces and the destructor ends.
 */
#include "harness/XTool.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

// ImageMagick by its full path: another program called convert or import may come first in
// PATH on a developer's machine.
const QString importTool = QStringLiteral("/usr/bin/import");

// How often waiting calls look again.
constexpr int pollIntervalMs = 50;
// Pause between the keys and clicks of one call; without it some clients miss a release that
// arrives in the same instant as the next press.
constexpr int inputDelayMs = 30;

// The enum's values are the X button numbers that xdotool takes, so Button::Right becomes "3".
QString buttonText(XTool::Button button) { return QString::number(static_cast<int>(button)); }

// For messages only: nothing is quoted, so an argument containing a space looks like two.
QString describeCommand(const QString &program, const QStringList &arguments)
{
    return (QStringList { program } + arguments).join(QLatin1Char(' '));
}

} // namespace

XTool::XTool(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

// Defined here because deleting the unique_ptr's QProcess needs the complete type, which the
// header only declares.
XTool::~XTool() { stopClipboardOwner(); }

// Blocks the caller, and each wait has the full timeout to itself: starting, finishing, and ending
// after a kill. With the default of 10000 ms a stuck command can therefore hold a test for up to
// about 30 s. A command that did not start or ran out of time leaves `finished` false and the exit
// code at -1. lastError() is not touched; that is left to the caller.
XTool::Result XTool::run(
    const QString &program, const QStringList &arguments, const QByteArray &input)
{
    Result result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(m_timeoutMs)) {
        result.errors = process.errorString().toUtf8();
        return result;
    }
    if (!input.isEmpty())
        process.write(input);
    // Gives the command its end of file once the pending input is written. A tool that reads to
    // the end of its input would otherwise sit there until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(m_timeoutMs)) {
        // Waiting again after the kill lets the process end before the QProcess is destroyed, and
        // what it printed up to then is still collected for the message.
        process.kill();
        process.waitForFinished(m_timeoutMs);
        result.output = process.readAllStandardOutput();
        result.errors = "timed out after " + QByteArray::number(m_timeoutMs) + " ms; "
            + process.readAllStandardError();
        return result;
    }
    // A command that crashed counts as not finished, so ok() is false whatever the exit code says.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

bool XTool::runChecked(const QString &program, const QStringList &arguments, QByteArray *output,
    const QByteArray &input)
{
    const Result result = run(program, arguments, input);
    // Handed over before the verdict, so the caller's buffer is overwritten on failure too.
    if (output)
        *output = result.output;
    if (result.ok())
        return true;
    return fail(QStringLiteral("%1 failed (exit code %2): %3")
                    .arg(describeCommand(program, arguments))
                    .arg(result.exitCode)
                    .arg(QString::fromUtf8(result.errors).trimmed()));
}

// The result is false in every case, so that a bool method can record its reason and return in one
// statement. Methods with another return type call it and then return their own empty value.
bool XTool::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

// For example, 41943043 becomes "0x2800003".
QString XTool::hexId(WindowId window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

bool XTool::key(const QString &keys)
{
    // Empty parts are dropped, so doubled spaces do no harm, and a string of nothing but spaces is
    // refused below instead of running xdotool without a key.
    const QStringList names = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return fail(QStringLiteral("no key given"));
    return runChecked(QStringLiteral("xdotool"),
        QStringList {
            QStringLiteral("key"), QStringLiteral("--delay"), QString::number(inputDelayMs) }
            + names);
}

bool XTool::keyDown(const QString &key)
{
    return runChecked(QStringLiteral("xdotool"), { QStringLiteral("keydown"), key });
}

bool XTool::keyUp(const QString &key)
{
    return runChecked(QStringLiteral("xdotool"), { QStringLiteral("keyup"), key });
}

bool XTool::type(const QString &text)
{
    return runChecked(QStringLiteral("xdotool"),
        { QStringLiteral("type"), QStringLiteral("--delay"), QString::number(inputDelayMs), text });
}

bool XTool::mouseMove(int x, int y)
{
    return runChecked(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(x), QString::number(y) });
}

std::optional<QPoint> XTool::mouseLocation()
{
    QByteArray output;
    if (!runChecked(QStringLiteral("xdotool"),
            { QStringLiteral("getmouselocation"), QStringLiteral("--shell") }, &output))
        return std::nullopt;
    // --shell prints one assignment per line, and \s+ spans the line break: "X=640", then "Y=512",
    // gives (640, 512).
    static const QRegularExpression pattern(QStringLiteral("X=(\\d+)\\s+Y=(\\d+)"));
    const auto match = pattern.match(QString::fromUtf8(output));
    if (!match.hasMatch()) {
        fail(QStringLiteral("cannot read the pointer position from: %1")
                 .arg(QString::fromUtf8(output)));
        return std::nullopt;
    }
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

bool XTool::mouseDown(Button button)
{
    return runChecked(
        QStringLiteral("xdotool"), { QStringLiteral("mousedown"), buttonText(button) });
}

bool XTool::mouseUp(Button button)
{
    return runChecked(QStringLiteral("xdotool"), { QStringLiteral("mouseup"), buttonText(button) });
}

bool XTool::click(Button button, int count)
{
    // A count below 1 still clicks once. The delay is 2 * 30 = 60 ms, which keeps the two clicks
    // of a double click close together yet distinct.
    return runChecked(QStringLiteral("xdotool"),
        { QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::max(count, 1)),
            QStringLiteral("--delay"), QString::number(inputDelayMs * 2), buttonText(button) });
}

QList<XTool::WindowId> XTool::searchWindows(const QString &nameRegex, bool onlyVisible)
{
    QStringList arguments { QStringLiteral("search") };
    if (onlyVisible)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << nameRegex;
    // run() rather than runChecked(), because exit code 1 may be a proper answer here and must not
    // be recorded as an error.
    const Result result = run(QStringLiteral("xdotool"), arguments);
    QList<WindowId> windows;
    // xdotool says "nothing found" with exit code 1 and nothing on stderr; that is an answer
    // too. The same exit code with a message means the display could not be asked.
    const bool nothingFound = result.exitCode == 1 && result.errors.trimmed().isEmpty();
    if (!result.finished || (result.exitCode != 0 && !nothingFound)) {
        fail(QStringLiteral("%1 failed: %2")
                 .arg(describeCommand(QStringLiteral("xdotool"), arguments),
                     QString::fromUtf8(result.errors)));
        return windows;
    }
    // The ids come in decimal, one per line. The empty piece after the last line break does not
    // convert to a number and is passed over, as is any other line that is no number.
    for (const QByteArray &line : result.output.split('\n')) {
        bool ok = false;
        const WindowId window = line.trimmed().toUInt(&ok);
        if (ok)
            windows.append(window);
    }
    return windows;
}

// Looks before it checks the deadline, so even a timeout of 0 gets one search. Where several
// windows match, the first one xdotool lists is returned. The message at the end replaces whatever
// a failed search recorded on the way.
std::optional<XTool::WindowId> XTool::waitForWindow(const QString &nameRegex, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QList<WindowId> windows = searchWindows(nameRegex, true);
        if (!windows.isEmpty())
            return windows.first();
        QThread::msleep(pollIntervalMs);
    } while (!deadline.hasExpired());
    fail(QStringLiteral("no visible window whose title matches '%1' appeared within %2 ms")
             .arg(nameRegex)
             .arg(timeoutMs));
    return std::nullopt;
}

bool XTool::waitForNoWindow(const QString &nameRegex, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (searchWindows(nameRegex, true).isEmpty())
            return true;
        QThread::msleep(pollIntervalMs);
    } while (!deadline.hasExpired());
    return fail(QStringLiteral("a window whose title matches '%1' is still visible after %2 ms")
                    .arg(nameRegex)
                    .arg(timeoutMs));
}

QRect XTool::windowGeometry(WindowId window)
{
    QByteArray output;
    if (!runChecked(QStringLiteral("xwininfo"), { QStringLiteral("-id"), hexId(window) }, &output))
        return {};
    const QString text = QString::fromUtf8(output);
    // Reads the number after a label of xwininfo's output. The minus sign is allowed because a
    // window may begin left of or above the screen. Matching is case-sensitive, so "Width" does
    // not pick up the "Border width" line.
    const auto field = [&text](const QString &label) -> std::optional<int> {
        const QRegularExpression pattern(
            QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const auto match = pattern.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto x = field(QStringLiteral("Absolute upper-left X"));
    const auto y = field(QStringLiteral("Absolute upper-left Y"));
    const auto width = field(QStringLiteral("Width"));
    const auto height = field(QStringLiteral("Height"));
    // The check is for missing fields, not for zeros: 0 is a valid coordinate, which is why the
    // fields are optionals.
    if (!x || !y || !width || !height) {
        fail(QStringLiteral("cannot read the geometry of window %1 from: %2")
                 .arg(hexId(window), text));
        return {};
    }
    return QRect(*x, *y, *width, *height);
}

QRect XTool::frameGeometry(WindowId window)
{
    // When this fails, the condition below skips xprop and the reason windowGeometry() recorded
    // stays in place.
    const QRect client = windowGeometry(window);
    QByteArray output;
    if (client.isNull()
        || !runChecked(QStringLiteral("xprop"),
            { QStringLiteral("-id"), hexId(window), QStringLiteral("-notype"),
                QStringLiteral("_NET_FRAME_EXTENTS") },
            &output))
        return {};
    // "_NET_FRAME_EXTENTS = 1, 1, 21, 5": left, right, top and bottom.
    const QRegularExpression pattern(
        QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto match = pattern.match(QString::fromUtf8(output));
    // Output without four numbers, as for a window that lacks the property, is taken as "no frame"
    // and not as an error.
    if (!match.hasMatch())
        return client;
    // The property's order is left, right, top, bottom, but adjusted() takes left, top, right,
    // bottom, hence captures 1, 3, 2, 4. With extents 1, 1, 21, 5 a client area of 200 x 150 at
    // (100, 100) becomes 202 x 176 at (99, 79).
    return client.adjusted(-match.captured(1).toInt(), -match.captured(3).toInt(),
        match.captured(2).toInt(), match.captured(4).toInt());
}

// There is no --sync here, so success means only that the request went out. A caller that needs
// the new place has to ask windowGeometry() until it shows.
bool XTool::moveWindow(WindowId window, QPoint topLeft)
{
    return runChecked(QStringLiteral("xdotool"),
        { QStringLiteral("windowmove"), hexId(window), QString::number(topLeft.x()),
            QString::number(topLeft.y()) });
}

std::optional<XTool::WindowId> XTool::activeWindow()
{
    QByteArray output;
    if (!runChecked(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") }, &output))
        return std::nullopt;
    bool ok = false;
    const WindowId window = output.trimmed().toUInt(&ok);
    if (!ok) {
        fail(QStringLiteral("cannot read the active window from: %1")
                 .arg(QString::fromUtf8(output)));
        return std::nullopt;
    }
    return window;
}

bool XTool::activate(WindowId window)
{
    // --sync waits until the window manager has made the window active; the timeout catches
    // a window manager that refuses.
    return runChecked(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window) });
}

// -i makes wmctrl read the argument as a window id instead of a part of a title. Success says that
// the request was sent; waitForNoWindow() tells whether the window went.
bool XTool::closeWindow(WindowId window)
{
    return runChecked(
        QStringLiteral("wmctrl"), { QStringLiteral("-i"), QStringLiteral("-c"), hexId(window) });
}

QImage XTool::screenshot()
{
    QByteArray output;
    // "-window root" takes the whole screen without asking for a click on a window, and "png:-"
    // writes the picture to standard output, so no temporary file is needed.
    if (!runChecked(importTool,
            { QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("png:-") },
            &output))
        return {};
    const QImage picture = QImage::fromData(output, "PNG");
    if (picture.isNull()) {
        fail(QStringLiteral("import gave %1 bytes that are no PNG picture").arg(output.size()));
        return {};
    }
    // One fixed format, so that callers do not depend on the one the PNG decoder picked.
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage XTool::windowShot(WindowId window)
{
    // Place and picture come from separate commands, so the window must not move in between.
    const QRect geometry = windowGeometry(window);
    if (geometry.isEmpty())
        return {};
    const QImage screen = screenshot();
    if (screen.isNull())
        return {};
    // copy() would fill the part beyond the screen with zero pixels. Clipping returns a smaller
    // picture instead: a window 360 wide at x = 1000 on a screen 1280 wide gives 280 columns.
    return screen.copy(geometry.intersected(screen.rect()));
}

QStringList XTool::clipboardTargets()
{
    // TARGETS is the special target that a selection's owner answers with the list of formats it
    // offers; xclip prints one per line.
    const QByteArray data = clipboardData(QStringLiteral("TARGETS"));
    QStringList targets;
    for (const QByteArray &line : data.split('\n')) {
        const QString target = QString::fromUtf8(line.trimmed());
        if (!target.isEmpty())
            targets.append(target);
    }
    return targets;
}

// An empty result can mean an empty clipboard or a failed xclip; only the failure leaves a
// message.
QByteArray XTool::clipboardData(const QString &target)
{
    QByteArray output;
    if (!runChecked(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                target, QStringLiteral("-o") },
            &output))
        return {};
    return output;
}

QImage XTool::clipboardImage(const QString &mime)
{
    const QByteArray data = clipboardData(mime);
    if (data.isEmpty())
        return {};
    // No format is named, so the decoder is chosen by the content; `mime` decides only what the
    // clipboard is asked for.
    const QImage picture = QImage::fromData(data);
    if (picture.isNull())
        fail(QStringLiteral("the clipboard's %1 (%2 bytes) is no picture")
                 .arg(mime)
                 .arg(data.size()));
    return picture;
}

QString XTool::clipboardText()
{
    return QString::fromUtf8(clipboardData(QStringLiteral("UTF8_STRING")));
}

bool XTool::setClipboardText(const QString &text)
{
    // The previous xclip has to go first: if it held the same text, it could answer the check at
    // the end in place of the new one.
    stopClipboardOwner();
    // -quiet keeps xclip in the foreground, so that it stays this object's child and is
    // stopped with it instead of lingering until the display goes away.
    auto owner = std::make_unique<QProcess>();
    // Until it is moved into m_clipboardOwner the process belongs to this function, so an early
    // return destroys the QProcess and ends xclip with it.
    owner->start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("UTF8_STRING"), QStringLiteral("-i") });
    if (!owner->waitForStarted(m_timeoutMs))
        return fail(QStringLiteral("cannot start xclip: %1").arg(owner->errorString()));
    // Without an event loop the text only reaches the pipe while waiting for it to be written.
    const QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty()) {
        owner->write(bytes);
        if (!owner->waitForBytesWritten(m_timeoutMs))
            return fail(
                QStringLiteral("cannot hand the text to xclip: %1").arg(owner->errorString()));
    }
    owner->closeWriteChannel();
    m_clipboardOwner = std::move(owner);

    // xclip takes the selection only once it has read all of its input; wait until the
    // clipboard answers with the new text.
    const QDeadlineTimer deadline(m_timeoutMs);
    do {
        if (m_clipboardOwner->state() == QProcess::NotRunning)
            return fail(QStringLiteral("xclip stopped early: %1")
                            .arg(QString::fromUtf8(m_clipboardOwner->readAllStandardError())));
        // Reads that fail are expected until xclip has the selection, so run() is used and no
        // message is recorded for them.
        const Result result = run(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QStringLiteral("UTF8_STRING"), QStringLiteral("-o") });
        if (result.ok() && result.output == text.toUtf8())
            return true;
        QThread::msleep(pollIntervalMs);
    } while (!deadline.hasExpired());
    return fail(
        QStringLiteral("the clipboard did not take the text within %1 ms").arg(m_timeoutMs));
}

// Without an owner this does nothing, so it may be called at any time.
void XTool::stopClipboardOwner()
{
    if (!m_clipboardOwner)
        return;
    if (m_clipboardOwner->state() != QProcess::NotRunning) {
        // Left alone, xclip would go on serving the text. The wait makes sure it has ended before
        // its QProcess is destroyed.
        m_clipboardOwner->kill();
        m_clipboardOwner->waitForFinished(m_timeoutMs);
    }
    m_clipboardOwner.reset();
}
