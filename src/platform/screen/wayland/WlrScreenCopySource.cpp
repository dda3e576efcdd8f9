#include "platform/screen/wayland/WlrScreenCopySource.h"

#include "platform/screen/wayland/OutputTransform.h"
#include "platform/screen/wayland/ScreenCopyBuffer.h"
#include "platform/screen/wayland/ShmPixelFormat.h"
#include "platform/screen/wayland/WaylandOutputs.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <optional>

namespace platform {

namespace {

    struct Frame
    {
        const WaylandOutputs::Output *output = nullptr;
        zwlr_screencopy_frame_v1 *frame = nullptr;
        std::optional<ShmPixelFormat> format;
        std::uint32_t code = 0;
        // As the compositor offered them; checked before a buffer is made.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t stride = 0;
        std::optional<ScreenCopyBuffer> layout;
        bool offeredOther = false;
        // The compositor asked for a buffer whose sizes do not hold together.
        bool unsound = false;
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
    WaylandOutputs wayland;
    QString failure;
    // The outputs as the last look at them found them.
    QList<CapturedOutput> captured;

    void notePlacements(const QList<QRect> &placed);
    // Connects, or keeps the connection, to a compositor that offers screen copy; false with
    // the reason in `failure` where there is none.
    bool reachScreenCopy();
    // Asks for a frame of every output that `area` touches; `placed` gets each frame's place
    // in the desktop picture.
    std::list<Frame> captureOutputs(const QRect &area, QList<QRect> &placed);
    // Runs the compositor's events until every frame is copied or has failed; false with the
    // reason in `failure` where any of them did not arrive.
    bool waitForFrames(std::list<Frame> &frames);
    bool copyInto(
        Frame &frame, const QRect &placed, const QRect &area, QImage &target, QPoint at) const;
    void startCopy(Frame &frame);
    static void release(Frame &frame);
};

namespace {

    using State = WlrScreenCopySource::State;

    void frameBuffer(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t format,
        std::uint32_t width, std::uint32_t height, std::uint32_t stride)
    {
        auto *frame = static_cast<Frame *>(data);
        // The first buffer of an eight-bit format that is offered is taken.
        if (frame->format)
            return;
        frame->format = ShmPixelFormat::fromCode(format);
        if (!frame->format) {
            frame->offeredOther = true;
            return;
        }
        frame->code = format;
        frame->width = width;
        frame->height = height;
        frame->stride = stride;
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

    void frameBufferDone(void *data, zwlr_screencopy_frame_v1 *)
    {
        if (copyingState)
            copyingState->startCopy(*static_cast<Frame *>(data));
    }

    const zwlr_screencopy_frame_v1_listener frameListener = { frameBuffer, frameFlags, frameReady,
        frameFailed, frameDamage, frameDmabuf, frameBufferDone };

} // namespace

void State::notePlacements(const QList<QRect> &placed)
{
    captured = wayland.capturedOutputs(placed);
}

void State::startCopy(Frame &frame)
{
    if (frame.copying || frame.failed)
        return;
    frame.copying = true;
    if (frame.format && wayland.shm()) {
        frame.layout = ScreenCopyBuffer::accept(
            frame.width, frame.height, frame.stride, frame.format->bytesPerPixel());
        frame.unsound = !frame.layout;
    }
    if (!frame.layout) {
        frame.failed = true;
        return;
    }
    frame.bytes = frame.layout->bytes();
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
    frame.data = data;
    // The sizes passed the buffer's checks, which keep each of them within 32 bits.
    wl_shm_pool *pool = wl_shm_create_pool(wayland.shm(), fd, std::int32_t(frame.bytes));
    frame.buffer = wl_shm_pool_create_buffer(
        pool, 0, frame.layout->width(), frame.layout->height(), frame.layout->stride(), frame.code);
    wl_shm_pool_destroy(pool);
    close(fd);
    zwlr_screencopy_frame_v1_copy(frame.frame, frame.buffer);
}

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

bool State::copyInto(
    Frame &frame, const QRect &placed, const QRect &area, QImage &target, QPoint at) const
{
    const ScreenCopyBuffer &buffer = *frame.layout;
    const OutputTransform turn(
        frame.output->transform, QSize(buffer.width(), buffer.height()), frame.yInverted);
    const QRect held = QRect(placed.topLeft(), turn.shownSize());
    const QRect part = held.intersected(area);
    if (part.isEmpty())
        return false;
    const auto *bytes = static_cast<const unsigned char *>(frame.data);
    const int pixelBytes = frame.format->bytesPerPixel();
    const auto offset = [&](QPoint pixel) {
        return std::size_t(pixel.y()) * std::size_t(buffer.stride())
            + std::size_t(pixel.x()) * std::size_t(pixelBytes);
    };
    const QPoint step = turn.stepAlongRow();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const QPoint first = turn.bufferPixel(QPoint(part.left(), y) - held.topLeft());
        QRgb *to = reinterpret_cast<QRgb *>(target.scanLine(at.y() + y - area.top()))
            + (at.x() + part.left() - area.left());
        if (turn.rowsAsStored()) {
            frame.format->convertRow(bytes + offset(first), to, part.width());
            continue;
        }
        // A turned or mirrored output's row runs through the buffer another way: pixel by
        // pixel.
        QPoint pixel = first;
        for (int x = 0; x < part.width(); ++x, pixel += step)
            frame.format->convertRow(bytes + offset(pixel), to + x, 1);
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

bool State::reachScreenCopy()
{
    if (const PlatformError connected = wayland.connect(); connected.failed()) {
        failure = connected.description;
        return false;
    }
    if (!wayland.manager()) {
        failure = QStringLiteral(
            "Wayland 合成器不提供 wlroots 的屏幕复制（zwlr_screencopy_manager_v1）。");
        return false;
    }
    return true;
}

std::list<Frame> State::captureOutputs(const QRect &area, QList<QRect> &placed)
{
    const QList<QRect> placements = wayland.placements();
    notePlacements(placements);
    std::list<Frame> frames;
    int index = 0;
    for (const WaylandOutputs::Output &output : wayland.outputs()) {
        const QRect rect = placements.value(index++);
        if (!rect.intersects(area))
            continue;
        Frame &frame = frames.emplace_back();
        frame.output = &output;
        frame.frame
            = zwlr_screencopy_manager_v1_capture_output(wayland.manager(), 0, output.output);
        zwlr_screencopy_frame_v1_add_listener(frame.frame, &frameListener, &frame);
        placed.append(rect);
    }
    return frames;
}

bool State::waitForFrames(std::list<Frame> &frames)
{
    // Before version 3 the buffer event is the last word on buffers; from version 3 on the copy
    // waits for buffer_done, since other buffer kinds may be offered after it.
    copyingState = this;
    const bool answered = wayland.dispatchUntil([&] {
        for (Frame &frame : frames) {
            if (wayland.managerVersion() < 3 && (frame.format || frame.offeredOther))
                startCopy(frame);
            if (!frame.finished())
                return false;
        }
        return true;
    });
    copyingState = nullptr;
    if (!answered) {
        failure = QStringLiteral("Wayland 合成器没有在 %1 毫秒内交出屏幕。")
                      .arg(WaylandOutputs::answerTimeoutMs);
        return false;
    }
    for (const Frame &frame : frames) {
        if (!frame.failed)
            continue;
        if (frame.unsound)
            failure = QStringLiteral("Wayland 合成器要的缓冲区大小不合理（%1 x %2 像素，每行 %3 "
                                     "字节），没有照做。")
                          .arg(frame.width)
                          .arg(frame.height)
                          .arg(frame.stride);
        else if (frame.offeredOther && !frame.format)
            failure = QStringLiteral("Wayland 合成器只提供每通道非 8 位的像素格式。");
        else
            failure = QStringLiteral("Wayland 合成器拒绝了屏幕复制。");
        return false;
    }
    return true;
}

QRect WlrScreenCopySource::geometry()
{
    State &state = *m_state;
    state.failure.clear();
    if (const PlatformError connected = state.wayland.connect(); connected.failed()) {
        state.failure = connected.description;
        return {};
    }
    // Asked every time: outputs come and go while the program runs.
    if (!state.wayland.roundtrip()) {
        state.failure = WaylandOutputs::noAnswer();
        return {};
    }
    if (!state.reachScreenCopy())
        return {};
    state.wayland.watchOutputs();
    const QList<QRect> placements = state.wayland.placements();
    state.notePlacements(placements);
    QRect desktop;
    for (const QRect &placed : placements)
        desktop = desktop.united(placed);
    if (desktop.isEmpty())
        state.failure = QStringLiteral("Wayland 合成器没有任何输出。");
    return desktop;
}

bool WlrScreenCopySource::read(const QRect &area, QImage &target, QPoint at)
{
    State &state = *m_state;
    state.failure.clear();
    if (area.isEmpty() || target.depth() != 32 || !target.rect().contains(QRect(at, area.size())))
        return false;
    if (!state.reachScreenCopy())
        return false;
    QList<QRect> placed;
    std::list<Frame> frames = state.captureOutputs(area, placed);
    if (frames.empty()) {
        state.failure = QStringLiteral("所选区域不在任何输出上。");
        return false;
    }
    const bool ok = state.waitForFrames(frames);
    int index = 0;
    for (Frame &frame : frames) {
        // The pixels are copied out while the buffer is still mapped; it is unmapped right after.
        if (ok)
            state.copyInto(frame, placed[index], area, target, at);
        ++index;
        State::release(frame);
    }
    wl_display_flush(state.wayland.display());
    return ok;
}

} // namespace platform
