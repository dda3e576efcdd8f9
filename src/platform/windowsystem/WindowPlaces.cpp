/*
 * Answers where other windows stand, either from an installed substitute or by asking the X
 * server. The substitute wins on every platform until uninstall() resets the shared state.
 */
#include "platform/windowsystem/WindowPlaces.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef KESTROVA_HAVE_XCB
#include "platform/windowsystem/XcbWindowList.h"
#endif

namespace platform {

namespace {

    struct Installed
    {
        // Kept apart from `places`, so that an installed empty optional still counts as an answer.
        bool active = false;
        std::optional<QList<QRect>> places;
    };

    Installed &installed()
    {
        static Installed places;
        return places;
    }

} // namespace

std::optional<QList<QRect>> WindowPlaces::take()
{
    if (installed().active)
        return installed().places;
#ifdef KESTROVA_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The program's own windows are those Qt has made native ones for.
        QList<std::uint32_t> own;
        for (const QWindow *window : QGuiApplication::allWindows()) {
            // Calling winId() on a window without a handle would create a native one.
            if (window->handle())
                own << static_cast<std::uint32_t>(window->winId());
        }
        return XcbWindowList::outerRectangles(own);
    }
#endif
    return std::nullopt;
}

void WindowPlaces::install(const std::optional<QList<QRect>> &places)
{
    installed() = { true, places };
}

void WindowPlaces::uninstall() { installed() = Installed(); }

} // namespace platform
