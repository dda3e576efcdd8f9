/*
 * Opens a private Wayland connection, binds the globals that screen capture needs and works out
 * where the compositor's outputs lie. connect() has to succeed first: its roundtrip runs the
 * registry callbacks, which fill m_outputs and the manager pointers. The listeners then write
 * geometry, mode and scale straight into the Output entries whenever events are dispatched, and
 * watchOutputs() adds the xdg-output values. Waiting goes through dispatchUntil(), so it is
 * bounded by a timeout. placements() and capturedOutputs() only read what has arrived by then, and
 * pair their lists by position in m_outputs.
 */
#include "platform/screen/wayland/WaylandOutputs.h"

#include "platform/screen/OutputLayout.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QElapsedTimer>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform {

namespace {

    using Output = WaylandOutputs::Output;

    // Only the transform of wl_output's geometry is used: its position is not the layout's
    // (xdg-output gives that), and wlroots sends 0, 0 for every output.
    void outputGeometryTransform(void *data, wl_output *, std::int32_t x, std::int32_t y,
        std::int32_t, std::int32_t, std::int32_t, const char *, const char *,
        std::int32_t transform)
    {
        auto *output = static_cast<Output *>(data);
        // The wl_output position stands in only until an xdg-output is attached; a geometry event
        // that comes later must not overwrite the position xdgPosition() stored.
        if (!output->xdgOutput)
            output->logicalPosition = QPoint(x, y);
        output->transform = transform;
    }

    void outputMode(void *data, wl_output *, std::uint32_t flags, std::int32_t width,
        std::int32_t height, std::int32_t)
    {
        // An output may announce several modes; only the one flagged as current gives the size of
        // its buffer.
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<Output *>(data)->pixelSize = QSize(width, height);
    }

    // Nothing is held back until done: each event above takes effect as soon as it is dispatched.
    void outputDone(void *, wl_output *) { }

    void outputScale(void *data, wl_output *, std::int32_t factor)
    {
        // The lower bound of 1 keeps the division by scale in capturedOutputs() defined.
        static_cast<Output *>(data)->scale = std::max(1, factor);
    }

    void outputText(void *, wl_output *, const char *) { }

    const wl_output_listener outputListener
        = { outputGeometryTransform, outputMode, outputDone, outputScale, outputText, outputText };

    void xdgPosition(void *data, zxdg_output_v1 *, std::int32_t x, std::int32_t y)
    {
        static_cast<Output *>(data)->logicalPosition = QPoint(x, y);
    }
    void xdgSize(void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height)
    {
        static_cast<Output *>(data)->logicalSize = QSize(width, height);
    }
    void xdgDone(void *, zxdg_output_v1 *) { }
    void xdgText(void *, zxdg_output_v1 *, const char *) { }

    const zxdg_output_v1_listener xdgOutputListener
        = { xdgPosition, xdgSize, xdgDone, xdgText, xdgText };

} // namespace

WaylandOutputs::~WaylandOutputs() { disconnect(); }

void WaylandOutputs::registryGlobal(void *data, wl_registry *registry, std::uint32_t name,
    const char *interface, std::uint32_t version)
{
    auto *self = static_cast<WaylandOutputs *>(data);
    const std::string_view kind(interface);
    if (kind == wl_output_interface.name) {
        // The listener keeps the address of this entry, so m_outputs has to be a container whose
        // elements never move, as std::list is.
        Output &output = self->m_outputs.emplace_back();
        output.name = name;
        // Binding a higher version than the compositor advertised is a protocol error, hence the
        // minimum; the cap of 3 also matches the listener, whose last two slots belong to version
        // 4 events.
        output.output = static_cast<wl_output *>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 3u)));
        wl_output_add_listener(output.output, &outputListener, &output);
    } else if (kind == wl_shm_interface.name) {
        self->m_shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (kind == zwlr_screencopy_manager_v1_interface.name) {
        // Kept because the frame handling depends on it: below version 3 no buffer_done event
        // announces that the copy may start.
        self->m_managerVersion = std::min(version, 3u);
        self->m_manager = static_cast<zwlr_screencopy_manager_v1 *>(wl_registry_bind(
            registry, name, &zwlr_screencopy_manager_v1_interface, self->m_managerVersion));
    } else if (kind == zxdg_output_manager_v1_interface.name) {
        self->m_xdgManager = static_cast<zxdg_output_manager_v1 *>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3u)));
    }
}

void WaylandOutputs::registryGlobalRemove(void *data, wl_registry *, std::uint32_t name)
{
    auto *self = static_cast<WaylandOutputs *>(data);
    // The proxies are destroyed before their entry leaves the list, since their listeners point
    // into it. xdgOutput is still null for an output that watchOutputs() has not reached.
    self->m_outputs.remove_if([name](Output &output) {
        if (output.name != name)
            return false;
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
        return true;
    });
}

const wl_registry_listener WaylandOutputs::registryListener
    = { registryGlobal, registryGlobalRemove };

PlatformError WaylandOutputs::connect()
{
    // A display error is permanent in libwayland, so a connection with one is torn down and
    // replaced rather than reused.
    if (m_display && wl_display_get_error(m_display) == 0)
        return {};
    disconnect();
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return { ECONNREFUSED, QStringLiteral("无法连接 Wayland 合成器 %1。").arg(name) };
    }
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // When this returns, the globals have been announced and bound. The events of the newly bound
    // outputs answer requests sent after the sync, so they need a further roundtrip.
    if (!roundtrip())
        return { ETIMEDOUT, noAnswer() };
    return {};
}

QString WaylandOutputs::noAnswer() { return QStringLiteral("Wayland 合成器没有回答。"); }

void WaylandOutputs::disconnect()
{
    if (!m_display)
        return;
    // Proxies belong to the display and have to be destroyed before wl_display_disconnect() frees
    // it.
    for (Output &output : m_outputs) {
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
    }
    m_outputs.clear();
    if (m_xdgManager)
        zxdg_output_manager_v1_destroy(m_xdgManager);
    if (m_manager)
        zwlr_screencopy_manager_v1_destroy(m_manager);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
    m_display = nullptr;
    m_registry = nullptr;
    m_shm = nullptr;
    m_manager = nullptr;
    m_xdgManager = nullptr;
}

bool WaylandOutputs::dispatchUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // prepare_read refuses while events are still queued; they are dispatched first, so that
        // poll() below never sleeps on an answer that is already here.
        while (wl_display_prepare_read(m_display) != 0) {
            if (wl_display_dispatch_pending(m_display) < 0)
                return false;
        }
        // Dispatching may just have fulfilled the condition. Each successful prepare_read must be
        // paired with a read or a cancel, on the early returns too.
        if (done()) {
            wl_display_cancel_read(m_display);
            return true;
        }
        // Sends requests queued so far, including those made by handlers or by `done` itself;
        // unsent, they would leave poll() waiting for a reply to nothing.
        wl_display_flush(m_display);
        // The budget covers the whole call, not each wait: if events arrive after 1000 ms without
        // fulfilling `done`, the next poll gets at most 2000 of the 3000 ms.
        const qint64 left = answerTimeoutMs - clock.elapsed();
        if (left <= 0) {
            wl_display_cancel_read(m_display);
            return false;
        }
        pollfd wait { wl_display_get_fd(m_display), POLLIN, 0 };
        const int ready = poll(&wait, 1, int(left));
        if (ready > 0) {
            if (wl_display_read_events(m_display) < 0)
                return false;
        } else {
            // A timeout or an interrupting signal goes round the loop again, where the remaining
            // time decides; other poll errors end the wait.
            wl_display_cancel_read(m_display);
            if (ready < 0 && errno != EINTR)
                return false;
        }
        if (wl_display_dispatch_pending(m_display) < 0)
            return false;
    }
    return true;
}

bool WaylandOutputs::roundtrip()
{
    bool answered = false;
    wl_callback *callback = wl_display_sync(m_display);
    static const wl_callback_listener listener
        = { [](void *data, wl_callback *, std::uint32_t) { *static_cast<bool *>(data) = true; } };
    wl_callback_add_listener(callback, &listener, &answered);
    const bool ok = dispatchUntil([&answered] { return answered; });
    // Destroyed even after a timeout, because the listener writes to `answered` on this stack
    // frame and must not run once it is gone.
    wl_callback_destroy(callback);
    return ok;
}

void WaylandOutputs::watchOutputs()
{
    if (!m_xdgManager)
        return;
    bool added = false;
    for (Output &output : m_outputs) {
        // Outputs already watched keep their listener and get changes as ordinary events, so
        // calling this repeatedly costs a roundtrip only when an output is new.
        if (output.xdgOutput)
            continue;
        output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgManager, output.output);
        zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
        added = true;
    }
    if (added)
        roundtrip();
}

QList<QRect> WaylandOutputs::placements() const
{
    // Built in list order, since callers match the result to outputs() by index. Odd transforms
    // are the 90 and 270 degree turns, mirrored or not: 2560x1440 with transform 1 is laid out as
    // 1440x2560.
    QList<OutputLayout::Output> layout;
    for (const Output &output : m_outputs) {
        QSize size = output.pixelSize;
        // A quarter turn swaps the output's width and height in the layout.
        if (output.transform % 2 == 1)
            size.transpose();
        layout.append({ output.logicalPosition, size, output.scale });
    }
    return OutputLayout::place(layout);
}

QList<CapturedOutput> WaylandOutputs::capturedOutputs(const QList<QRect> &placed) const
{
    QList<CapturedOutput> captured;
    int index = 0;
    for (const Output &output : m_outputs) {
        // value() gives a null rectangle instead of failing when `placed` is shorter than the list
        // of outputs.
        const QRect pixels = placed.value(index++);
        QSize logical = output.logicalSize;
        // Without a size from xdg-output, 3840x2160 pixels at scale 2 count as 1920x1080 logical.
        if (logical.isEmpty())
            logical = pixels.size() / output.scale;
        captured.append({ QRect(output.logicalPosition, logical), pixels });
    }
    return captured;
}

} // namespace platform
