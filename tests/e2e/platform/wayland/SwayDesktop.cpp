/*
 * Drives the sway session through short-lived command-line tools and turns their output into
 * images, window rectangles and strings. Three coordinate systems meet here: device pixels of the
 * desktop, sway's logical layout, and the pointer tool's steps; fromLogical() and toPointer()
 * convert between them. The input helpers first build a list of actions with moveTo() and
 * arriveAt(), then hand the whole list to pointer() in one go. The place of the pointer is kept in
 * a variable of this file, while window positions are read afresh from sway's tree on each query.
 */
#include "SwayDesktop.h"

#include "WindowLooks.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace SwayDesktop {

namespace {

    struct Run
    {
        bool ok = false;
        QByteArray output;
        QByteArray errors;
    };

    // Blocks until the program ends. A program that cannot be started or outlives the timeout
    // gives ok == false with both outputs empty; one that ends with a non-zero exit code also
    // gives false, but keeps what it printed.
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

    // Reads a size such as "1600x1200". An unset variable splits into a single part and gives an
    // invalid QSize, whose isEmpty() is how callers recognise a session without a second output.
    QSize sizeIn(const char *variable)
    {
        const QStringList size = qEnvironmentVariable(variable).split(QLatin1Char('x'));
        return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
    }

    QImage grim(const QStringList &arguments)
    {
        const Run shot = run(QStringLiteral("grim"),
            arguments
                + QStringList { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-") });
        QImage image;
        if (shot.ok)
            image.loadFromData(shot.output, "PPM");
        // Gives every shot the same pixel format, so that pixels compare by value; a failed shot
        // stays a null image.
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // The pointer tool counts in sway's logical layout, in steps of 1 / scale of a logical pixel,
    // so that every device pixel of the first output has a place of its own.
    QSize pointerSpace()
    {
        const int scale = outputScale();
        const QSize first = sizeIn("KESTROVA_SWAY_SIZE");
        const QSize second = sizeIn("KESTROVA_SWAY_SECOND");
        if (second.isEmpty())
            return first;
        // With a first output of 1600x1200 at scale 2 and a second of 800x600, the layout is 800 +
        // 800 by 600 logical pixels, so the space is 3200x1200 steps.
        return QSize(first.width() / scale + second.width(),
                   std::max(first.height() / scale, second.height()))
            * scale;
    }

    // A device pixel of the desktop, where the second output stands right of the first, in the
    // pointer tool's steps.
    QPoint toPointer(QPoint device)
    {
        const int scale = outputScale();
        const int firstWidth = sizeIn("KESTROVA_SWAY_SIZE").width();
        if (device.x() < firstWidth)
            return device;
        // The second output has scale 1, so its offset is already logical: with a first output
        // 1600 wide at scale 2, device (1700, 100) is logical (900, 100) and step (1800, 200).
        return QPoint(firstWidth / scale + device.x() - firstWidth, device.y()) * scale;
    }

    // Where moveTo() put the pointer last, for pointerAt().
    QPoint lastPointerPlace;

    void collectViews(const QJsonObject &node, qint64 pid, QList<View> &views)
    {
        // A node without a pid reads as 0 here, so the caller has to pass the id of a running
        // process.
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
            // window_rect counts from the corner of rect, so the two are added. A view 600 wide in
            // a place 800 wide starts 100 further right; max() keeps a view larger than its place
            // from being shifted left.
            const int x = rect.value(QStringLiteral("x")).toInt()
                + inner.value(QStringLiteral("x")).toInt()
                + (centred ? std::max(0, (inner.value(QStringLiteral("width")).toInt() - width) / 2)
                           : 0);
            const int y = rect.value(QStringLiteral("y")).toInt()
                + inner.value(QStringLiteral("y")).toInt()
                + (centred
                        ? std::max(0, (inner.value(QStringLiteral("height")).toInt() - height) / 2)
                        : 0);
            const QRect place(
                rect.value(QStringLiteral("x")).toInt() + inner.value(QStringLiteral("x")).toInt(),
                rect.value(QStringLiteral("y")).toInt() + inner.value(QStringLiteral("y")).toInt(),
                inner.value(QStringLiteral("width")).toInt(),
                inner.value(QStringLiteral("height")).toInt());
            views.append({ QRect(x, y, width, height),
                node.value(QStringLiteral("fullscreen_mode")).toInt() != 0, place,
                node.value(QStringLiteral("type")).toString() == QStringLiteral("floating_con") });
        }
        for (const char *key : { "nodes", "floating_nodes" }) {
            for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
                collectViews(child.toObject(), pid, views);
        }
    }

} // namespace

// An unset variable reads as 0, and the callers divide by the scale, hence the lower bound of 1.
int outputScale() { return std::max(1, qEnvironmentVariableIntValue("KESTROVA_SWAY_SCALE")); }

QPoint shownAt(QPoint device)
{
    const int scale = outputScale();
    if (qEnvironmentVariable("KESTROVA_PLATFORM") != QStringLiteral("xcb") || scale == 1
        || device.x() >= sizeIn("KESTROVA_SWAY_SIZE").width())
        return device;
    // The integer division rounds down to the block's first pixel: at scale 2, (101, 51) becomes
    // (100, 50).
    return QPoint(device.x() / scale * scale, device.y() / scale * scale);
}

int secondOutputStart(const QSize &layout)
{
    const int edge = sizeIn("KESTROVA_SWAY_SIZE").width();
    return edge < layout.width() ? edge : 0;
}

QImage screenshot()
{
    const QSize second = sizeIn("KESTROVA_SWAY_SECOND");
    // With one output, or with all at scale 1, a single grim shot already has device pixels;
    // otherwise each output is shot alone and the two are joined.
    if (second.isEmpty() || outputScale() == 1)
        return grim({});
    const QImage first = grim({ QStringLiteral("-o"), QStringLiteral("HEADLESS-1") });
    const QImage other = grim({ QStringLiteral("-o"), QStringLiteral("HEADLESS-2") });
    if (first.isNull() || other.isNull())
        return QImage();
    QImage whole(sizeIn("KESTROVA_SWAY_LAYOUT"), QImage::Format_RGB32);
    // Outputs of different heights leave part of the layout uncovered, and a new QImage starts
    // with undefined pixels.
    whole.fill(Qt::black);
    QPainter painter(&whole);
    painter.drawImage(0, 0, first);
    painter.drawImage(first.width(), 0, other);
    return whole;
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
    const QSize space = pointerSpace();
    // The tool gets the size of the space first, because the coordinates in the actions are
    // counted against it. Actions should therefore come from moveTo(), which converts device
    // pixels to steps.
    return run(tool,
        QStringList { QStringLiteral("%1x%2").arg(space.width()).arg(space.height()) } + actions)
        .ok;
}

QPoint fromLogical(QPoint logical)
{
    const int scale = outputScale();
    const int firstWidth = sizeIn("KESTROVA_SWAY_SIZE").width();
    if (logical.x() < firstWidth / scale)
        return logical * scale;
    // The reverse of the step in toPointer(): with a first output 1600 wide at scale 2, logical
    // (900, 100) becomes device (1700, 100).
    return QPoint(firstWidth + logical.x() - firstWidth / scale, logical.y());
}

QPoint pointerAt() { return lastPointerPlace; }

QStringList moveTo(QPoint at)
{
    // Noted while the actions are being built, before the tool runs, so building a list that is
    // never sent, or that fails, still changes what pointerAt() returns.
    lastPointerPlace = at;
    const QPoint step = toPointer(at);
    return { QStringLiteral("move"), QString::number(step.x()), QString::number(step.y()) };
}

QStringList arriveAt(QPoint at) { return moveTo(at) + moveTo(at + QPoint(1, 0)) + moveTo(at); }

bool click(QPoint at)
{
    return pointer(arriveAt(at) + QStringList { QStringLiteral("down"), QStringLiteral("up") });
}

bool drag(QPoint from, QPoint to)
{
    return pointer(arriveAt(from) + QStringList { QStringLiteral("down") } + moveTo((from + to) / 2)
        + arriveAt(to) + QStringList { QStringLiteral("up") });
}

bool dragInSteps(QPoint from, QPoint to, int step)
{
    const QPoint way = to - from;
    // The longer axis sets the count, and `step` must not be 0. From (0, 0) to (100, 30) with step
    // 20 there are 5 steps: four moves to (20, 6), (40, 12), (60, 18) and (80, 24), then
    // arriveAt(to). A drag shorter than `step` goes straight to arriveAt(to).
    const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / step);
    QStringList actions = arriveAt(from) + QStringList { QStringLiteral("down") };
    for (int done = 1; done < steps; ++done)
        actions += moveTo(from + way * done / steps);
    return pointer(actions + arriveAt(to) + QStringList { QStringLiteral("up") });
}

QList<View> views(qint64 pid)
{
    const Run tree
        = run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") });
    QList<View> found;
    // A failed swaymsg gives an empty list, just as a process without windows does, so callers
    // that wait for a window simply ask again.
    if (tree.ok)
        collectViews(QJsonDocument::fromJson(tree.output).object(), pid, found);
    return found;
}

QStringList viewTitles(qint64 pid)
{
    const Run tree
        = run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") });
    return tree.ok ? WindowLooks::titles(QJsonDocument::fromJson(tree.output).object(), pid)
                   : QStringList();
}

QStringList applicationNames(qint64 pid)
{
    const Run tree
        = run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") });
    return tree.ok
        ? WindowLooks::applicationNames(QJsonDocument::fromJson(tree.output).object(), pid)
        : QStringList();
}

QPoint contentCorner(const View &view)
{
    if (view.content.topLeft() == view.place.topLeft())
        return view.content.topLeft();
    // View rectangles are logical while the screenshot is in device pixels, so the corner is
    // converted for the test only; the result stays logical. If the screenshot fails, nothing
    // counts as covered and the centred corner is returned.
    const bool fills = WindowLooks::coversDesktop(screenshot(), fromLogical(view.place.topLeft()));
    return fills ? view.place.topLeft() : view.content.topLeft();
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
    // One last check after the deadline catches a condition that came true during the final sleep,
    // and means done() runs at least once even with a timeout of 0. The sleeps do not process this
    // thread's events.
    return done();
}

} // namespace SwayDesktop
