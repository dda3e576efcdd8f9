#pragma once

#include <QList>
#include <QRect>

#include <cstdint>
#include <memory>

namespace platform {

class XcbConnection;

// Asks the window system, on a connection of its own that lives as long as the object, how one
// of the program's windows stands on the screen while the program waits for it to go: whether a
// compositor paints the screen, and whether the window's outermost frame (the window manager's
// frame around it, or the window itself) is still mapped, and where anything has been drawn on
// the screen. Where the window system cannot be asked, no compositor runs, the window counts as
// unmapped and nothing is drawn.
class WindowWatch
{
public:
    // `window` is the native id of a top-level window.
    explicit WindowWatch(std::uintptr_t window);
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    bool compositing() const { return m_compositing; }
    // Whether the frame is mapped and viewable now.
    bool frameMapped();
    // Whether the window itself is mapped and viewable now.
    bool windowMapped();
    // The places of the screen drawn on since the watch began or was last asked, by any client
    // or the compositor (the Damage extension on the root window): changes anywhere on the
    // screen, found without reading it. A place may be drawn with what it already showed.
    QList<QRect> drawnSinceAsked();

private:
    void watchDrawing();
    bool viewable(std::uint32_t window);

    std::unique_ptr<XcbConnection> m_connection;
    std::uint32_t m_damage = 0;
    std::uint8_t m_damageEvent = 0;

    std::uint32_t m_window = 0;
    std::uint32_t m_frame = 0;
    bool m_compositing = false;
};

} // namespace platform
