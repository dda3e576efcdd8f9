#pragma once

#include "platform/screen/CapturedOutput.h"
#include "platform/windowsystem/PlatformError.h"

#include <wayland-client.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <list>

struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace platform {

// A Wayland connection of our own to the compositor, with what the compositor offers on it: the
// shared-memory buffers, the wlroots screen-copy manager and the outputs, with where xdg-output
// says each of them lies in the layout. It never touches Qt's connection.
class WaylandOutputs
{
public:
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

    // How long the compositor may take to answer: a frame is normally ready within one or two
    // refreshes; a compositor that does not answer at all must not hang the program.
    static constexpr int answerTimeoutMs = 3000;

    WaylandOutputs() = default;
    ~WaylandOutputs();
    WaylandOutputs(const WaylandOutputs &) = delete;
    WaylandOutputs &operator=(const WaylandOutputs &) = delete;

    // Keeps a working connection, or makes a new one when there is none or the old one broke;
    // fails where no compositor can be reached or it does not answer.
    PlatformError connect();
    // What to tell the user when the compositor does not answer.
    static QString noAnswer();
    // Reads and dispatches the compositor's events until `done` holds; false when the connection
    // fails or the compositor does not answer in time.
    bool dispatchUntil(const std::function<bool()> &done);
    bool roundtrip();
    // Asks xdg-output where every output that is not yet watched lies.
    void watchOutputs();
    // The device-pixel rectangle of every output, in the order of outputs().
    QList<QRect> placements() const;
    // Every output's logical rectangle together with its device-pixel one from `placed`.
    QList<CapturedOutput> capturedOutputs(const QList<QRect> &placed) const;

    wl_display *display() const { return m_display; }
    wl_shm *shm() const { return m_shm; }
    zwlr_screencopy_manager_v1 *manager() const { return m_manager; }
    std::uint32_t managerVersion() const { return m_managerVersion; }
    const std::list<Output> &outputs() const { return m_outputs; }

private:
    void disconnect();

    static void registryGlobal(void *data, wl_registry *registry, std::uint32_t name,
        const char *interface, std::uint32_t version);
    static void registryGlobalRemove(void *data, wl_registry *, std::uint32_t name);
    static const wl_registry_listener registryListener;

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_shm *m_shm = nullptr;
    zwlr_screencopy_manager_v1 *m_manager = nullptr;
    std::uint32_t m_managerVersion = 0;
    zxdg_output_manager_v1 *m_xdgManager = nullptr;
    std::list<Output> m_outputs;
};

} // namespace platform
