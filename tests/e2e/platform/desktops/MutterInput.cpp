/*
 * Drives GNOME Shell through blocking calls on the session bus. open() creates a remote-desktop
 * session, ties a screen-cast session to it, records each monitor, starts the session and then
 * reads where the monitors lie. move(), button() and key() depend on the session path kept from
 * that, and move() also on the list of streams, which turns a place in the layout into one on a
 * monitor. screenshot() asks the shell instead of the session, under the bus name that open()
 * took.
 */
#include "MutterInput.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

// The two mutter names serve both as bus name and as interface name; the interfaces of sessions
// and streams add a suffix to them.
const QString remoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString screenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// Waits up to 10 seconds. A failure or timeout comes back as an error message, so callers check
// the reply's type before they read its arguments.
QDBusMessage call(const QString &service, const QString &path, const QString &interface,
    const QString &method, const QList<QVariant> &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// Get wraps its result in a D-Bus variant, which is taken off here. A failure gives an invalid
// QVariant, which open() sees as an empty session id.
QVariant property(
    const QString &service, const QString &path, const QString &interface, const QString &name)
{
    const QDBusMessage reply
        = call(service, path, properties, QStringLiteral("Get"), { interface, name });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// An empty path stands for failure; open() relies on this to notice the end of the monitors.
QString objectPath(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

// A stream's place in the layout, from its parameters' "position" and "size".
QRect streamPlace(const QString &stream)
{
    const QVariant value = property(screenCast, stream,
        QStringLiteral("org.gnome.Mutter.ScreenCast.Stream"), QStringLiteral("Parameters"));
    QVariantMap parameters;
    // The parameters arrive still marshalled, as a map from names to variants, and are unpacked by
    // streaming them out.
    value.value<QDBusArgument>() >> parameters;
    // Both entries are structures of two integers, so one reader does for both and a size comes
    // back as a point. Position (1920, 0) and size (1280, 720) give a place that spans x from 1920
    // to 3199.
    const auto pair = [&](const QString &key) {
        int a = 0;
        int b = 0;
        const QDBusArgument argument = parameters.value(key).value<QDBusArgument>();
        argument.beginStructure();
        argument >> a >> b;
        argument.endStructure();
        return QPoint(a, b);
    };
    const QPoint position = pair(QStringLiteral("position"));
    const QPoint size = pair(QStringLiteral("size"));
    return QRect(position, QSize(size.x(), size.y()));
}

} // namespace

// Returns at the first step that fails and undoes nothing; openedInput() makes a new object for
// each try, so m_streams starts empty every time.
QString MutterInput::open()
{
    m_session = objectPath(call(remoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
        remoteDesktop, QStringLiteral("CreateSession")));
    if (m_session.isEmpty())
        return QStringLiteral("mutter made no remote-desktop session");
    const QString id = property(remoteDesktop, m_session,
        remoteDesktop + QStringLiteral(".Session"), QStringLiteral("SessionId"))
                           .toString();
    QVariantMap castOptions;
    // Pairs the two sessions, so that the streams recorded below can be named in pointer motions.
    // Only the remote-desktop session is started later; the screen cast runs with it.
    castOptions.insert(QStringLiteral("remote-desktop-session-id"), id);
    const QString cast = objectPath(call(screenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
        screenCast, QStringLiteral("CreateSession"), { castOptions }));
    if (cast.isEmpty())
        return QStringLiteral("mutter made no screen-cast session");
    // Virtual monitors are named Meta-0, Meta-1 ... in the order they were asked for.
    for (int index = 0;; ++index) {
        // The loop has no count to go by and stops at the first name refused: with two monitors,
        // Meta-0 and Meta-1 give streams and Meta-2 ends it.
        const QString stream = objectPath(call(screenCast, cast,
            screenCast + QStringLiteral(".Session"), QStringLiteral("RecordMonitor"),
            { QStringLiteral("Meta-%1").arg(index), QVariantMap() }));
        if (stream.isEmpty())
            break;
        // The place stays empty until the session has started, and an empty rectangle contains no
        // point.
        m_streams.append({ stream, QRect() });
    }
    if (m_streams.isEmpty())
        return QStringLiteral("mutter records no monitor");
    // The shell serves its screenshots only to a few programs, known by their bus names; the
    // tool takes the name of GNOME's own screenshot program.
    if (!QDBusConnection::sessionBus().registerService(QStringLiteral("org.gnome.Screenshot")))
        return QStringLiteral("cannot take the bus name org.gnome.Screenshot");
    if (!callSession(QStringLiteral("Start"), {}))
        return QStringLiteral("mutter did not start the remote-desktop session");
    // The streams know their monitors' places once the session runs.
    for (Stream &stream : m_streams)
        stream.place = streamPlace(stream.path);
    return {};
}

// Tells only whether mutter accepted the call; the error's text is dropped.
bool MutterInput::callSession(const QString &method, const QList<QVariant> &arguments)
{
    const QDBusMessage reply = call(
        remoteDesktop, m_session, remoteDesktop + QStringLiteral(".Session"), method, arguments);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Mutter wants the position relative to the stream: with a second monitor at (1920, 0), the point
// (2000, 300) is sent as (80, 300) on its stream. A point on no monitor gives false without a
// call.
bool MutterInput::move(QPoint at)
{
    for (const Stream &stream : m_streams) {
        if (stream.place.contains(at)) {
            const QPoint inside = at - stream.place.topLeft();
            // QtDBus derives the call's signature from the C++ types, so the coordinates must be
            // doubles; plain ints would not match the method.
            return callSession(QStringLiteral("NotifyPointerMotionAbsolute"),
                { stream.path, double(inside.x()), double(inside.y()) });
        }
    }
    return false;
}

bool MutterInput::button(int code, bool down)
{
    return callSession(QStringLiteral("NotifyPointerButton"), { code, down });
}

bool MutterInput::key(int code, bool down)
{
    // The keycode is unsigned in this method's signature, unlike the button's code above, hence
    // the cast.
    return callSession(QStringLiteral("NotifyKeyboardKeycode"), { uint(code), down });
}

QString MutterInput::screenshot(const QString &file)
{
    // The two flags leave out the cursor and the shell's flash; the shell writes the file itself.
    const QDBusMessage reply = call(QStringLiteral("org.gnome.Shell.Screenshot"),
        QStringLiteral("/org/gnome/Shell/Screenshot"), QStringLiteral("org.gnome.Shell.Screenshot"),
        QStringLiteral("Screenshot"), { false, false, file });
    // The shell can also answer normally with false as its first value; the error message is then
    // empty.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || !reply.arguments().constFirst().toBool())
        return QStringLiteral("the shell took no screenshot: ") + reply.errorMessage();
    return {};
}
