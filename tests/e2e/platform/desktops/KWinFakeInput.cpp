/*
 * Sends pointer and key events to KWin as a Wayland client, and fetches screenshots from it over
 * D-Bus. open() has to succeed before an event is sent, because it makes the connection and binds
 * the fake-input object that move(), button() and key() write to. Each of these queues one request
 * and lets sent() push it out and wait for KWin. Screenshots use neither the connection nor that
 * object: a D-Bus call hands KWin a pipe, and the pixels read from it are saved as a PNG.
 */
#include "KWinFakeInput.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace {

// Called for each global KWin announces while open() makes its roundtrip; `data` is the address of
// m_input, which stays null if the interface never turns up. The version is capped at the 4 this
// code is written for: an offer of 5 binds 4, an offer of 3 binds 3, which open() then turns down.
void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
    std::uint32_t version)
{
    if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name) {
        *static_cast<org_kde_kwin_fake_input **>(data)
            = static_cast<org_kde_kwin_fake_input *>(wl_registry_bind(
                registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
    }
}

// Does nothing but must exist: libwayland aborts when an event arrives for which the listener has
// a null handler.
void globalRemove(void *, wl_registry *, std::uint32_t) { }

const wl_registry_listener registryListener = { global, globalRemove };

} // namespace

// open() can stop at any step, so each pointer is checked. The display goes last, since the other
// two objects belong to its connection.
KWinFakeInput::~KWinFakeInput()
{
    if (m_input)
        org_kde_kwin_fake_input_destroy(m_input);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

QString KWinFakeInput::open()
{
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return QStringLiteral("cannot connect to the Wayland display");
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, &m_input);
    // Announcements are handled only while events are dispatched, so m_input means nothing before
    // this roundtrip.
    wl_display_roundtrip(m_display);
    if (!m_input)
        return QStringLiteral("KWin offers this tool no fake input");
    // A request that the bound version lacks is a protocol error, which would end the whole
    // connection.
    if (org_kde_kwin_fake_input_get_version(m_input) < 4)
        return QStringLiteral("KWin's fake input has no keys");
    org_kde_kwin_fake_input_authenticate(
        m_input, "kestrova_desktop_input", "end-to-end tests of Kestrova");
    return sent() ? QString() : QStringLiteral("KWin closed the connection");
}

// Flushes what was queued and waits until KWin has worked through it, so actions take effect in
// order. True says that the connection still stands, not that KWin acted on the event.
bool KWinFakeInput::sent() { return wl_display_roundtrip(m_display) >= 0; }

bool KWinFakeInput::move(QPoint at)
{
    // Wayland's fixed-point numbers count in 1/256: 300 is sent as 76800.
    org_kde_kwin_fake_input_pointer_motion_absolute(
        m_input, wl_fixed_from_int(at.x()), wl_fixed_from_int(at.y()));
    return sent();
}

bool KWinFakeInput::button(int code, bool down)
{
    org_kde_kwin_fake_input_button(m_input, std::uint32_t(code),
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    return sent();
}

bool KWinFakeInput::key(int code, bool down)
{
    org_kde_kwin_fake_input_keyboard_key(m_input, std::uint32_t(code),
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    return sent();
}

QString KWinFakeInput::screenshot(const QString &file)
{
    // KWin writes the picture's raw pixels into a pipe and says how to read them.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    QVariantMap options;
    options.insert(QStringLiteral("include-cursor"), false);
    options.insert(QStringLiteral("native-resolution"), true);
    QDBusPendingCall pending = [&] {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
            QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.kde.KWin.ScreenShot2"),
            QStringLiteral("CaptureWorkspace"));
        // QDBusUnixFileDescriptor duplicates the descriptor, so the tool's own writing end can be
        // closed right after.
        message << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]));
        ::close(pipeEnds[1]);
        return QDBusConnection::sessionBus().asyncCall(message, 10000);
    }();
    // KWin may write before it answers, and the pending call keeps a copy of the pipe's writing
    // end, so its end never shows: the pipe is read while the answer is awaited, and then up to
    // the size that the answer gives.
    QByteArray bytes;
    // Appends at most one chunk; false on a timeout, an error or the pipe's end.
    const auto readSome = [&](int waitMs) {
        pollfd ready { pipeEnds[0], POLLIN, 0 };
        if (::poll(&ready, 1, waitMs) <= 0)
            return false;
        char chunk[65536];
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0)
            bytes.append(chunk, got);
        return got > 0;
    };
    // The result is ignored, as no data yet is no failure here. The call's own timeout of 10
    // seconds gives an error reply, which ends the loop.
    while (!pending.isFinished())
        readSome(10);
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        ::close(pipeEnds[0]);
        return QStringLiteral("KWin took no screenshot: ") + reply.errorMessage();
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    // With a stride of 7680 and a height of 1080 this reads on to 8294400 bytes, at least 127
    // chunks in all, and gives up once 5 seconds bring nothing. The product is widened first so
    // that it cannot overflow an int.
    while (bytes.size() < qsizetype(stride) * height && readSome(5000)) { }
    ::close(pipeEnds[0]);
    // A width or height absent from the answer reads as 0 and ends here too.
    if (width <= 0 || height <= 0 || qsizetype(stride) * height > bytes.size())
        return QStringLiteral("KWin's screenshot came short");
    // The image only borrows the memory of `bytes`, which must therefore outlive it; the stride
    // tells it where each row starts.
    const QImage picture(
        reinterpret_cast<const uchar *>(bytes.constData()), width, height, stride, format);
    return picture.convertToFormat(QImage::Format_RGB32).save(file, "PNG")
        ? QString()
        : QStringLiteral("cannot save ") + file;
}
