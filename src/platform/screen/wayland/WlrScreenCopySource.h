#pragma once

#include "platform/screen/ScreenSource.h"

#include <memory>

namespace platform {

// The desktop of a wlroots compositor (sway, Hyprland, river, labwc), read with its screen-copy
// protocol. It talks to the compositor on a Wayland connection of its own, so that it serves the
// program on Qt's Wayland platform and as an X11 client under Xwayland alike, and never touches
// Qt's connection. Every output is copied and placed where the layout puts it.
class WlrScreenCopySource : public ScreenSource
{
public:
    WlrScreenCopySource();
    ~WlrScreenCopySource() override;
    WlrScreenCopySource(const WlrScreenCopySource &) = delete;
    WlrScreenCopySource &operator=(const WlrScreenCopySource &) = delete;

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;
    QString failure() const override;
    QList<CapturedOutput> outputs() const override;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace platform
