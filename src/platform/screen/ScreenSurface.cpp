/*
 * Forwards size and pixel requests to the screen source that a lookup function returns, asking
 * anew on each call and keeping no pointer between calls.
 */
#include "platform/screen/ScreenSurface.h"

#include "platform/screen/ScreenSource.h"

#include <utility>

namespace platform {

ScreenSurface::ScreenSurface(SourceLookup source)
    : m_source(std::move(source))
{
}

QRect ScreenSurface::bounds() const
{
    ScreenSource *source = m_source();
    // With no source the bounds are empty.
    return source ? source->geometry() : QRect();
}

bool ScreenSurface::readInto(const QRect &area, QImage &target, QPoint at)
{
    ScreenSource *source = m_source();
    return source && source->read(area, target, at);
}

QImage *ScreenSurface::writableImage()
{
    // Nothing draws on the live screen through this program.
    return nullptr;
}

} // namespace platform
