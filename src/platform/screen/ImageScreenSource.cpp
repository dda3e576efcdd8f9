/*
 * Serves screen reads from one picture in memory, converted to RGB32 at construction so that a
 * read is a plain byte copy.
 */
#include "platform/screen/ImageScreenSource.h"

#include "platform/screen/PixelCopy.h"

namespace platform {

ImageScreenSource::ImageScreenSource(const QImage &desktop)
    : m_desktop(desktop.convertToFormat(QImage::Format_RGB32))
{
}

QRect ImageScreenSource::geometry() { return m_desktop.rect(); }

bool ImageScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    // copyPixels checks no bounds itself and needs both pictures equally deep.
    if (area.isEmpty() || !m_desktop.rect().contains(area)
        || !target.rect().contains(QRect(at, area.size())) || target.depth() != 32)
        return false;
    copyPixels(m_desktop, area, target, at);
    return true;
}

} // namespace platform
