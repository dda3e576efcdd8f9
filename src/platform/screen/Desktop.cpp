#include "platform/screen/Desktop.h"

#include "platform/screen/QtScreenSource.h"
#include "platform/screen/ScreenSurface.h"

#include <QGuiApplication>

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
        // Makes the default backend; without a choice handed in, Qt's own grabbing reads the
        // screen.
        ScreenBackendChoice choice = nullptr;
    };

    Backend &backend()
    {
        static Backend current;
        return current;
    }

    ScreenSource *currentSource()
    {
        Backend &current = backend();
        // A backend chosen before the application existed is chosen again once it does.
        const QString platform = QGuiApplication::platformName();
        if (!current.source || (!current.installed && current.platform != platform)) {
            current.source
                = current.choice ? current.choice(platform) : std::make_unique<QtScreenSource>();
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

void setScreenBackendChoice(ScreenBackendChoice choice)
{
    Backend &current = backend();
    current.choice = choice;
    // The default backend is chosen again, with the new choice, when the screen is next needed.
    if (!current.installed)
        current.source.reset();
}

bool screenCanBeWatched()
{
    // A chain of sources knows which of them reads the desktop once one has found it.
    ScreenSource *source = currentSource();
    source->geometry();
    return source->canBeWatched();
}

void installScreenSource(std::unique_ptr<ScreenSource> source)
{
    Backend &current = backend();
    current.installed = source != nullptr;
    current.source = std::move(source);
    current.platform.clear();
}

} // namespace platform
