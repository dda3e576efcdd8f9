/*
 * Reads the desktop from a Wayland compositor over the wlroots screen-copy protocol, through
 * shared memory. One State holds the connection, the bound globals and the outputs, and is kept
 * from call to call. Listeners fill in Output and Frame records while dispatchUntil() pumps events
 * under a time limit. geometry() refreshes the outputs and unites their places; read() works from
 * the outputs already known, requests a frame for each one the area touches and copies the
 * overlapping pixels. Listeners hold pointers to the records, so these live in std::list, where
 * adding or removing others does not move them.
 */
#include "platform/WlrScreenCopySource.h"

#include "platform/OutputLayout.h"
#include "platform/ShmPixelFormat.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <QElapsedTimer>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <list>
#include <optional>
#include <string_view>

namespace platform {

namespace {

    // How long the compositor may take to answer: a frame is normally ready within one or two
    // refreshes; a compositor that does not answer at all must not hang the program.
    constexpr int answerTimeoutMs = 3000;

    // One output as announced so far. Its fields arrive in separate events, so some may still hold
    // their defaults. `name` is the registry's number for the global, which is what a removal
    // quotes.
    struct Output
    {
        std::uint32_t name = 0;
        wl_output *output = nullptr;
        zxdg_output_v1 *xdgOutput = nullptr;
        QPoint logicalPosition;
        // Given by xdg-output; without it the output's pixels over its scale.
        QSize logicalSize;
        QSize pixelSize;
        int scale = 1;
        std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    };

    // One capture of one output. It takes an offered format, goes on to `copying` and ends as
    // `ready` or `failed`. The frame object, the buffer and the mapping belong to it until
    // release().
    struct Frame
    {
        Output *output = nullptr;
        zwlr_screencopy_frame_v1 *frame = nullptr;
        std::optional<ShmPixelFormat> format;
        std::uint32_t code = 0;
        int width = 0;
        int height = 0;
        int stride = 0;
        // Set when an offer had a format that ShmPixelFormat does not take, so that read() can
        // tell an unusable format from a refused copy.
        bool offeredOther = false;
        bool yInverted = false;
        bool copying = false;
        bool ready = false;
        bool failed = false;
        wl_buffer *buffer = nullptr;
        void *data = nullptr;
        std::size_t bytes = 0;

        bool finished() const { return ready || failed; }
    };

} // namespace

struct WlrScreenCopySource::State
{
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_shm *shm = nullptr;
    zwlr_screencopy_manager_v1 *manager = nullptr;
    std::uint32_t managerVersion = 0;
    zxdg_output_manager_v1 *xdgManager = nullptr;
    std::list<Output> outputs;
    QString failure;
    // The outputs as the last look at them found them.
    QList<CapturedOutput> captured;

    ~State() { disconnect(); }

    bool connect();
    void disconnect();
    bool dispatchUntil(const std::function<bool()> &done);
    bool roundtrip();
    void watchOutputs();
    QList<QRect> placements() const;
    void notePlacements(const QList<QRect> &placed);
    bool copyInto(
        Frame &frame, const QRect &placed, const QRect &area, QImage &target, QPoint at) const;
    void startCopy(Frame &frame);
    static void release(Frame &frame);
};

namespace {

    using State = WlrScreenCopySource::State;

    // Only the transform of wl_output's geometry is used: its position is not the layout's
    // (xdg-output gives that), and wlroots sends 0, 0 for every output.
    void outputGeometryTransform(void *data, wl_output *, std::int32_t x, std::int32_t y,
        std::int32_t, std::int32_t, std::int32_t, const char *, const char *,
        std::int32_t transform)
    {
        auto *output = static_cast<Output *>(data);
        // This position counts only while there is no xdg output; after that, a repeated geometry
        // event must not overwrite what xdgPosition() stored.
        if (!output->xdgOutput)
            output->logicalPosition = QPoint(x, y);
        output->transform = transform;
    }

    void outputMode(void *data, wl_output *, std::uint32_t flags, std::int32_t width,
        std::int32_t height, std::int32_t)
    {
        // An output may announce several modes; only the current one gives its size.
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<Output *>(data)->pixelSize = QSize(width, height);
    }

    void outputDone(void *, wl_output *) { }

    void outputScale(void *data, wl_output *, std::int32_t factor)
    {
        // Kept at 1 or more because notePlacements() divides by it.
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

    // Runs during connect()'s round trip and again when a global appears later. Binding only sends
    // a request: an output's mode and scale arrive with a later dispatch, which is why geometry()
    // makes another round trip after connect(). Versions are capped at what the listeners here
    // cover.
    void registryGlobal(void *data, wl_registry *registry, std::uint32_t name,
        const char *interface, std::uint32_t version)
    {
        auto *state = static_cast<State *>(data);
        const std::string_view kind(interface);
        if (kind == wl_output_interface.name) {
            Output &output = state->outputs.emplace_back();
            output.name = name;
            output.output = static_cast<wl_output *>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 3u)));
            wl_output_add_listener(output.output, &outputListener, &output);
        } else if (kind == wl_shm_interface.name) {
            state->shm
                = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (kind == zwlr_screencopy_manager_v1_interface.name) {
            // Remembered because read() must know whether buffer_done will come. An offer of 1
            // gives 1, an offer of 5 gives 3.
            state->managerVersion = std::min(version, 3u);
            state->manager = static_cast<zwlr_screencopy_manager_v1 *>(wl_registry_bind(
                registry, name, &zwlr_screencopy_manager_v1_interface, state->managerVersion));
        } else if (kind == zxdg_output_manager_v1_interface.name) {
            state->xdgManager = static_cast<zxdg_output_manager_v1 *>(wl_registry_bind(
                registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3u)));
        }
    }

    // Only outputs are dropped here; the number of any other global matches nothing in the list.
    // The xdg output goes before the wl_output it was made from.
    void registryGlobalRemove(void *data, wl_registry *, std::uint32_t name)
    {
        auto *state = static_cast<State *>(data);
        state->outputs.remove_if([name](Output &output) {
            if (output.name != name)
                return false;
            if (output.xdgOutput)
                zxdg_output_v1_destroy(output.xdgOutput);
            wl_output_destroy(output.output);
            return true;
        });
    }

    const wl_registry_listener registryListener = { registryGlobal, registryGlobalRemove };

    void frameBuffer(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t format,
        std::uint32_t width, std::uint32_t height, std::uint32_t stride)
    {
        auto *frame = static_cast<Frame *>(data);
        // The first buffer of an eight-bit format that is offered is taken.
        if (frame->format)
            return;
        // An unknown code leaves `format` empty, so a later offer for the same frame can still be
        // taken.
        frame->format = ShmPixelFormat::fromCode(format);
        if (!frame->format) {
            frame->offeredOther = true;
            return;
        }
        frame->code = format;
        frame->width = int(width);
        frame->height = int(height);
        frame->stride = int(stride);
    }

    void frameFlags(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t flags)
    {
        static_cast<Frame *>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    }

    void frameReady(
        void *data, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t)
    {
        static_cast<Frame *>(data)->ready = true;
    }

    void frameFailed(void *data, zwlr_screencopy_frame_v1 *)
    {
        static_cast<Frame *>(data)->failed = true;
    }

    void frameDamage(void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t,
        std::uint32_t, std::uint32_t)
    {
    }

    void frameDmabuf(
        void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t)
    {
    }

    // Set by read() for the frames of one copy; the buffer events need the state to make buffers.
    State *copyingState = nullptr;

    // From version 3 on, this ends the list of offers, so the choice of format is final and the
    // copy can be requested. copyingState is set only while read() waits.
    void frameBufferDone(void *data, zwlr_screencopy_frame_v1 *)
    {
        if (copyingState)
            copyingState->startCopy(*static_cast<Frame *>(data));
    }

    const zwlr_screencopy_frame_v1_listener frameListener = { frameBuffer, frameFlags, frameReady,
        frameFailed, frameDamage, frameDmabuf, frameBufferDone };

} // namespace

// Reuses the open connection as long as libwayland reports no error on it. Otherwise the old one
// is torn down with everything bound to it, and the round trip lets the registry announce its
// globals anew.
bool State::connect()
{
    if (display && wl_display_get_error(display) == 0)
        return true;
    disconnect();
    display = wl_display_connect(nullptr);
    if (!display) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        failure = QStringLiteral("无法连接 Wayland 合成器 %1。").arg(name);
        return false;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    if (!roundtrip()) {
        failure = QStringLiteral("Wayland 合成器没有回答。");
        return false;
    }
    return true;
}

// Destroys the objects before the display they belong to, then clears the pointers so that
// connect() can start afresh and a second call does nothing. `captured` stays as it was.
void State::disconnect()
{
    if (!display)
        return;
    for (Output &output : outputs) {
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
    }
    outputs.clear();
    if (xdgManager)
        zxdg_output_manager_v1_destroy(xdgManager);
    if (manager)
        zwlr_screencopy_manager_v1_destroy(manager);
    if (shm)
        wl_shm_destroy(shm);
    if (registry)
        wl_registry_destroy(registry);
    wl_display_disconnect(display);
    display = nullptr;
    registry = nullptr;
    shm = nullptr;
    manager = nullptr;
    xdgManager = nullptr;
}

// Dispatches events until done() holds; false means a broken connection or no result within
// answerTimeoutMs. The limit covers the whole wait, not each poll: after 2900 ms the next poll
// gets at most 100. done() runs several times, so it must bear being repeated.
bool State::dispatchUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Preparing to read fails while events are still queued, so these are dispatched first.
        // Once it succeeds, each way out must either read or cancel, or the read stays pending.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        // The events just dispatched may have been the awaited ones; without this second look
        // poll() could wait for data that never comes.
        if (done()) {
            wl_display_cancel_read(display);
            return true;
        }
        // Requests are only buffered until now, including a copy that a handler or done() has just
        // requested. The compositor cannot answer what it has not received.
        wl_display_flush(display);
        const qint64 left = answerTimeoutMs - clock.elapsed();
        if (left <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd wait { wl_display_get_fd(display), POLLIN, 0 };
        const int ready = poll(&wait, 1, int(left));
        if (ready > 0) {
            if (wl_display_read_events(display) < 0)
                return false;
        } else {
            // A timeout or a signal ends this poll without data. The loop then goes round again,
            // and the check of the remaining time decides whether to give up.
            wl_display_cancel_read(display);
            if (ready < 0 && errno != EINTR)
                return false;
        }
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

// The compositor answers a sync after handling the requests sent before it, so the events those
// caused have been dispatched by the time this returns true.
bool State::roundtrip()
{
    bool answered = false;
    wl_callback *callback = wl_display_sync(display);
    static const wl_callback_listener listener
        = { [](void *data, wl_callback *, std::uint32_t) { *static_cast<bool *>(data) = true; } };
    wl_callback_add_listener(callback, &listener, &answered);
    const bool ok = dispatchUntil([&answered] { return answered; });
    // Destroyed on failure too: `answered` lives on this stack frame, and a late answer must not
    // write to it.
    wl_callback_destroy(callback);
    return ok;
}

// Makes an xdg output for each output that has none yet, and waits only if it made one. Without
// the manager, the positions from wl_output and the computed logical sizes stay in use.
void State::watchOutputs()
{
    if (!xdgManager)
        return;
    bool added = false;
    for (Output &output : outputs) {
        if (output.xdgOutput)
            continue;
        output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgManager, output.output);
        zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
        added = true;
    }
    if (added)
        roundtrip();
}

// Gives one rectangle per output in the order of `outputs`; the callers match the two by index.
// Odd transform values are the quarter turns, mirrored or not, so 1920x1080 with transform 1 is
// laid out as 1080x1920.
QList<QRect> State::placements() const
{
    QList<OutputLayout::Output> layout;
    for (const Output &output : outputs) {
        QSize size = output.pixelSize;
        // A quarter turn swaps the output's width and height in the layout.
        if (output.transform % 2 == 1)
            size.transpose();
        layout.append({ output.logicalPosition, size, output.scale });
    }
    return OutputLayout::place(layout);
}

// Records each output's logical rectangle beside its pixel rectangle for outputs(). Without a size
// from xdg-output, 3840x2160 pixels at scale 2 count as 1920x1080.
void State::notePlacements(const QList<QRect> &placed)
{
    captured.clear();
    int index = 0;
    for (const Output &output : outputs) {
        const QRect pixels = placed.value(index++);
        QSize logical = output.logicalSize;
        if (logical.isEmpty())
            logical = pixels.size() / output.scale;
        captured.append({ QRect(output.logicalPosition, logical), pixels });
    }
}

void State::startCopy(Frame &frame)
{
    // read() may call this on each pass of its wait, but a frame must be copied only once.
    if (frame.copying || frame.failed)
        return;
    frame.copying = true;
    // The offer is checked before memory is sized from it: at 4 bytes a pixel, a row 1920 wide
    // needs a stride of at least 7680. Marking the frame failed also ends the wait for it.
    if (!frame.format || !shm || frame.width <= 0 || frame.height <= 0
        || frame.stride < frame.width * frame.format->bytesPerPixel()) {
        frame.failed = true;
        return;
    }
    frame.bytes = std::size_t(frame.stride) * std::size_t(frame.height);
    const int fd = memfd_create("kestrova-screen-copy", MFD_CLOEXEC);
    if (fd < 0) {
        frame.failed = true;
        return;
    }
    if (ftruncate(fd, off_t(frame.bytes)) != 0) {
        close(fd);
        frame.failed = true;
        return;
    }
    void *data = mmap(nullptr, frame.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        frame.failed = true;
        return;
    }
    // Stored at once, so that release() unmaps it however the copy ends.
    frame.data = data;
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, std::int32_t(frame.bytes));
    frame.buffer
        = wl_shm_pool_create_buffer(pool, 0, frame.width, frame.height, frame.stride, frame.code);
    // The buffer keeps the pool's memory alive, and the mapping does not need the descriptor, so
    // both handles can go before the copy has run.
    wl_shm_pool_destroy(pool);
    close(fd);
    zwlr_screencopy_frame_v1_copy(frame.frame, frame.buffer);
}

// Copes with a frame that got only part of the way, since each resource is tested first. The reset
// keeps a second call from freeing anything twice.
void State::release(Frame &frame)
{
    if (frame.frame)
        zwlr_screencopy_frame_v1_destroy(frame.frame);
    if (frame.buffer)
        wl_buffer_destroy(frame.buffer);
    if (frame.data)
        munmap(frame.data, frame.bytes);
    frame = Frame {};
}

// Copies the part of `area` that this frame holds. With a 1920x1080 frame placed at 1920,0 and an
// area of 400x200 at 1800,100, the part is 280 wide: it starts at column 0 of the frame and at
// column at.x() + 120 of the target.
bool State::copyInto(
    Frame &frame, const QRect &placed, const QRect &area, QImage &target, QPoint at) const
{
    const QRect held = QRect(placed.topLeft(), QSize(frame.width, frame.height));
    const QRect part = held.intersected(area);
    if (part.isEmpty())
        return false;
    const auto *bytes = static_cast<const unsigned char *>(frame.data);
    const int pixelBytes = frame.format->bytesPerPixel();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        int row = y - held.top();
        // An inverted frame stores its bottom row first: of 1080 rows, row 100 is found at 979.
        if (frame.yInverted)
            row = frame.height - 1 - row;
        const unsigned char *from = bytes + std::size_t(row) * std::size_t(frame.stride)
            + std::size_t(part.left() - held.left()) * std::size_t(pixelBytes);
        QRgb *to = reinterpret_cast<QRgb *>(target.scanLine(at.y() + y - area.top()))
            + (at.x() + part.left() - area.left());
        frame.format->convertRow(from, to, part.width());
    }
    return true;
}

WlrScreenCopySource::WlrScreenCopySource()
    : m_state(std::make_unique<State>())
{
}

WlrScreenCopySource::~WlrScreenCopySource() = default;

QString WlrScreenCopySource::failure() const { return m_state->failure; }

QList<CapturedOutput> WlrScreenCopySource::outputs() const { return m_state->captured; }

// Returns the rectangle around all outputs in pixels, or an empty one with failure() set. Two
// outputs of 1920x1080 side by side give 3840x1080.
QRect WlrScreenCopySource::geometry()
{
    State &state = *m_state;
    state.failure.clear();
    if (!state.connect())
        return {};
    // Asked every time: outputs come and go while the program runs.
    if (!state.roundtrip()) {
        state.failure = QStringLiteral("Wayland 合成器没有回答。");
        return {};
    }
    if (!state.manager) {
        state.failure = QStringLiteral(
            "Wayland 合成器不提供 wlroots 的屏幕复制（zwlr_screencopy_manager_v1）。");
        return {};
    }
    state.watchOutputs();
    const QList<QRect> placements = state.placements();
    state.notePlacements(placements);
    QRect desktop;
    for (const QRect &placed : placements)
        desktop = desktop.united(placed);
    if (desktop.isEmpty())
        state.failure = QStringLiteral("Wayland 合成器没有任何输出。");
    return desktop;
}

// Reads `area`, given in the coordinates of geometry(), into `target` at `at`. It does not ask for
// the outputs again, so geometry() has to come first. Parts of the area that lie on no output keep
// the target's old pixels.
bool WlrScreenCopySource::read(const QRect &area, QImage &target, QPoint at)
{
    State &state = *m_state;
    state.failure.clear();
    // Rows are written as QRgb, hence the 32 bits. An unfit argument returns false with failure()
    // left empty.
    if (area.isEmpty() || target.depth() != 32 || !target.rect().contains(QRect(at, area.size())))
        return false;
    if (!state.connect())
        return false;
    if (!state.manager) {
        state.failure = QStringLiteral(
            "Wayland 合成器不提供 wlroots 的屏幕复制（zwlr_screencopy_manager_v1）。");
        return false;
    }
    const QList<QRect> placed = state.placements();
    state.notePlacements(placed);
    std::list<Frame> frames;
    QList<QRect> frameRects;
    int index = 0;
    for (Output &output : state.outputs) {
        // frameRects grows in step with `frames`, so that the copying loop below can pair them by
        // index.
        const QRect rect = placed.value(index++);
        if (!rect.intersects(area))
            continue;
        Frame &frame = frames.emplace_back();
        frame.output = &output;
        // The 0 leaves the mouse pointer out of the picture.
        frame.frame = zwlr_screencopy_manager_v1_capture_output(state.manager, 0, output.output);
        zwlr_screencopy_frame_v1_add_listener(frame.frame, &frameListener, &frame);
        frameRects.append(rect);
    }
    if (frames.empty()) {
        state.failure = QStringLiteral("所选区域不在任何输出上。");
        return false;
    }

    // Before version 3 the buffer event is the last word on buffers; from version 3 on the copy
    // waits for buffer_done, since other buffer kinds may be offered after it.
    copyingState = &state;
    // Besides testing for the end, this starts the copy for versions before 3, which send no
    // buffer_done. The wait ends when each frame is ready or failed.
    const bool answered = state.dispatchUntil([&] {
        for (Frame &frame : frames) {
            if (state.managerVersion < 3 && (frame.format || frame.offeredOther))
                state.startCopy(frame);
            if (!frame.finished())
                return false;
        }
        return true;
    });
    copyingState = nullptr;

    bool ok = answered;
    if (!answered)
        state.failure
            = QStringLiteral("Wayland 合成器没有在 %1 毫秒内交出屏幕。").arg(answerTimeoutMs);
    // One failed frame fails the whole read, and the first one found supplies the message.
    for (Frame &frame : frames) {
        if (ok && frame.failed) {
            ok = false;
            state.failure = frame.offeredOther && !frame.format
                ? QStringLiteral("Wayland 合成器只提供每通道非 8 位的像素格式。")
                : QStringLiteral("Wayland 合成器拒绝了屏幕复制。");
        }
    }
    index = 0;
    // Runs after a failure or timeout as well, because each frame has to be released; the target
    // is written only if all of them are ready.
    for (Frame &frame : frames) {
        // The pixels are copied out while the buffer is still mapped; it is unmapped right after.
        if (ok)
            state.copyInto(frame, frameRects[index], area, target, at);
        ++index;
        State::release(frame);
    }
    // Sends the destroy requests now; otherwise they would wait in the buffer until the next call.
    wl_display_flush(state.display);
    return ok;
}

} // namespace platform
