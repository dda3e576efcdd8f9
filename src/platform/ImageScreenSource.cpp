/*
 * Serves screen reads from a picture held in memory. The picture is converted to 32-bit pixels
 * once, at construction, so read() can copy rows as plain bytes.
 */
#include "platform/ImageScreenSource.h"

#include <cstring>

namespace platform {

ImageScreenSource::ImageScreenSource(const QImage &desktop)
    : m_desktop(desktop.convertToFormat(QImage::Format_RGB32))
{
}

QRect ImageScreenSource::geometry() { return m_desktop.rect(); }

bool ImageScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    // Everything is checked before the first row is written, so a refused read leaves the target
    // untouched.
    if (area.isEmpty() || !m_desktop.rect().contains(area)
        || !target.rect().contains(QRect(at, area.size())) || target.depth() != 32)
        return false;
    constexpr qsizetype pixelBytes = 4;
    const qsizetype rowBytes = qsizetype(area.width()) * pixelBytes;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(target.scanLine(at.y() + row) + at.x() * pixelBytes,
            m_desktop.constScanLine(area.y() + row) + area.x() * pixelBytes, std::size_t(rowBytes));
    }
    return true;
}

} // namespace platform
