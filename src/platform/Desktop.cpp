#include "platform/Desktop.h"

#include "platform/QtScreenSource.h"
#include "platform/ScreenSourceChain.h"
#include "platform/ScreenSurface.h"

#include <QGuiApplication>

#ifdef KESTROVA_HAVE_XCB
#include "platform/XcbConnection.h"
#include "platform/XcbScreenSource.h"
#endif
#ifdef KESTROVA_HAVE_WAYLAND
#include "platform/WlrScreenCopySource.h"
#endif
#ifdef KESTROVA_HAVE_PORTAL
#include "platform/PortalScreenSource.h"
#endif

#include <algorithm>

namespace platform {

namespace {

    // Any fixed non-zero value will do: the handle is only compared, never dereferenced.
    constexpr std::uintptr_t desktopHandle = 0x10010;

    // The screen backend in use: one installed by a test, or the one for the running window
    // system, chosen when the screen is first needed.
    struct Backend
    {
        std::unique_ptr<ScreenSource> source;
        bool installed = false;
        // The window system the default backend was chosen for.
        QString platform;
    };

    Backend &backend()
    {
        static Backend current;
        return current;
    }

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

    std::unique_ptr<ScreenSource> backendForWindowSystem(const QString &platform)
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

    ScreenSource *currentSource()
    {
        Backend &current = backend();
        // A backend chosen before the application existed is chosen again once it does.
        const QString platform = QGuiApplication::platformName();
        if (!current.source || (!current.installed && current.platform != platform)) {
            current.source = backendForWindowSystem(platform);
            current.platform = platform;
        }
        return current.source.get();
    }

    ScreenSurface &screenSurface()
    {
        static ScreenSurface surface(&currentSource);
        return surface;
    }

    bool isDesktop(HWND window) { return window.value == desktopHandle; }

    // One axis of a copy after clipping: the source coordinates of the pixels that the source
    // has and the target can take. Worked out in 64 bits, so that extreme positions and sizes
    // cannot overflow.
    struct Span
    {
        std::int64_t start = 0;
        std::int64_t length = 0;
    };

    Span clipSpan(std::int64_t targetStart, std::int64_t sourceStart, std::int64_t length,
        std::int64_t sourceLow, std::int64_t sourceHigh, std::int64_t targetLow,
        std::int64_t targetHigh)
    {
        const std::int64_t offset = targetStart - sourceStart;
        const std::int64_t low = std::max({ sourceStart, sourceLow, targetLow - offset });
        const std::int64_t high
            = std::min({ sourceStart + length, sourceHigh, targetHigh - offset });
        return { low, std::max<std::int64_t>(0, high - low) };
    }

} // namespace

HWND GetDesktopWindow() { return HWND { desktopHandle }; }

HDC GetDC(HWND window) { return isDesktop(window) ? &screenSurface() : nullptr; }

bool GetWindowRect(HWND window, RECT *rect)
{
    if (!rect || !isDesktop(window))
        return false;
    const QRect desktop = currentSource()->geometry();
    *rect = RECT { 0, 0, desktop.width(), desktop.height() };
    return true;
}

int ReleaseDC(HWND window, HDC surface)
{
    // The desktop's context is shared and never freed; releasing it only confirms it was one.
    return isDesktop(window) && surface == &screenSurface() ? 1 : 0;
}

bool BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
    std::uint32_t rop)
{
    if (rop != SRCCOPY || !target || !source || width <= 0 || height <= 0)
        return false;
    QImage *image = target->writableImage();
    if (!image || image->isNull())
        return false;
    const QRect from = source->bounds();
    if (from.isEmpty())
        return false;

    const Span columns = clipSpan(x, sourceX, width, from.left(),
        std::int64_t(from.left()) + from.width(), 0, image->width());
    const Span rows = clipSpan(y, sourceY, height, from.top(),
        std::int64_t(from.top()) + from.height(), 0, image->height());
    if (columns.length == 0 || rows.length == 0)
        return false;

    // Both spans lie inside surfaces whose sizes are ints, so the results fit again.
    const QRect area(int(columns.start), int(rows.start), int(columns.length), int(rows.length));
    const QPoint at(int(columns.start + (std::int64_t(x) - sourceX)),
        int(rows.start + (std::int64_t(y) - sourceY)));
    if (!source->readInto(area, *image, at))
        return false;
    target->written(QRect(at, area.size()));
    return true;
}

QString screenReadFailure() { return currentSource()->failure(); }

bool readScreen(const QRect &area, QImage &target)
{
    const QRect inside = area.intersected(currentSource()->geometry());
    if (inside.isEmpty())
        return false;
    if (target.size() != inside.size() || target.format() != QImage::Format_RGB32)
        target = QImage(inside.size(), QImage::Format_RGB32);
    return !target.isNull() && currentSource()->read(inside, target, QPoint(0, 0));
}

QList<CapturedOutput> screenOutputs() { return currentSource()->outputs(); }

bool screenIsLive()
{
    currentSource();
    return !backend().installed;
}

void installScreenSource(std::unique_ptr<ScreenSource> source)
{
    Backend &current = backend();
    current.installed = source != nullptr;
    current.source = std::move(source);
    current.platform.clear();
}

} // namespace platform
