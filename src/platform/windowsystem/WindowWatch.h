#pragma once

#include <QRect>

#include <cstdint>
#include <memory>

namespace platform {

class XcbConnection;

// Asks the window system, on a connection of its own that lives as long as the object, how one
// of the program's windows stands on the screen while the program waits for it to go: whether a
// compositor paints the screen, and whether the window's outermost frame (the window manager's
// frame around it, or the window itself) is still mapped. Where the window system cannot be
// asked, no compositor runs and the window counts as unmapped.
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

private:
    std::unique_ptr<XcbConnection> m_connection;
    bool viewable(std::uint32_t window);

    std::uint32_t m_window = 0;
    std::uint32_t m_frame = 0;
    bool m_compositing = false;
};

} // namespace platform
