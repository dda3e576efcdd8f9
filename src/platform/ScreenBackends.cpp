#include "platform/ScreenBackends.h"

#include "platform/screen/Desktop.h"
#include "platform/screen/QtScreenSource.h"
#include "platform/screen/ScreenSourceChain.h"

#ifdef KESTROVA_HAVE_XCB
#include "platform/screen/x11/XcbScreenSource.h"
#include "platform/windowsystem/XcbConnection.h"
#endif
#ifdef KESTROVA_HAVE_WAYLAND
#include "platform/screen/wayland/WlrScreenCopySource.h"
#endif
#ifdef KESTROVA_HAVE_PORTAL
#include "platform/screen/portal/PortalScreenSource.h"
#endif

#include <vector>

namespace platform {

namespace {

    // A Wayland session: Qt's own Wayland platform, a Wayland display named in the environment,
    // or an X server that is Xwayland (which then holds no picture of the desktop).
    bool waylandSession(const QString &platform)
    {
        if (platform.startsWith(QLatin1String("wayland"))
            || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            return true;
#ifdef KESTROVA_HAVE_XCB
        if (platform == QLatin1String("xcb"))
            return XcbConnection().isXwayland();
#endif
        return false;
    }

    // On Wayland the compositor decides who may read the screen: wlroots compositors offer
    // their screen-copy protocol, the others the desktop portal.
    std::unique_ptr<ScreenSource> waylandBackend()
    {
        std::vector<std::unique_ptr<ScreenSource>> sources;
#ifdef KESTROVA_HAVE_WAYLAND
        sources.push_back(std::make_unique<WlrScreenCopySource>());
#endif
#ifdef KESTROVA_HAVE_PORTAL
        sources.push_back(std::make_unique<PortalScreenSource>());
#endif
        return std::make_unique<ScreenSourceChain>(std::move(sources),
            QStringLiteral("本程序构建时没有 Wayland 支持，无法读取 Wayland 桌面。"));
    }

} // namespace

std::unique_ptr<ScreenSource> screenBackendFor(const QString &platform)
{
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
        && waylandSession(platform))
        return waylandBackend();
#ifdef KESTROVA_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        // Without a reachable server (an odd $DISPLAY), Qt's own grabbing is still worth a try.
        auto x11 = std::make_unique<XcbScreenSource>();
        if (x11->isValid())
            return x11;
    }
#else
    Q_UNUSED(platform);
#endif
    return std::make_unique<QtScreenSource>();
}

void useScreenBackends() { setScreenBackendChoice(&screenBackendFor); }

} // namespace platform
