#include "platform/ImageSurface.h"

#include <QPainter>

#include <cstring>
#include <utility>

namespace platform {

ImageSurface::ImageSurface(QImage *image, WrittenHandler onWritten)
    : ImageSurface(ImageAccess([image] { return image; }), std::move(onWritten))
{
}

ImageSurface::ImageSurface(ImageAccess image, WrittenHandler onWritten)
    : m_image(std::move(image))
    , m_onWritten(std::move(onWritten))
{
}

QRect ImageSurface::bounds() const
{
    const QImage *image = m_image();
    return image ? image->rect() : QRect();
}

bool ImageSurface::readInto(const QRect &area, QImage &target, QPoint at)
{
    QImage *image = m_image();
    if (!image || image->isNull() || area.isEmpty())
        return false;
    const QRect targetArea(at, area.size());
    if (!image->rect().contains(area) || !target.rect().contains(targetArea))
        return false;

    if (target.format() != image->format() || image->depth() % 8 != 0) {
        // Pictures of another format are rare (the program keeps every picture in RGB32), so
        // they take the general way, which converts while it draws.
        QPainter painter(&target);
        if (!painter.isActive())
            return false;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, *image, area);
        return true;
    }

    const qsizetype pixelBytes = image->depth() / 8;
    const qsizetype rowBytes = qsizetype(area.width()) * pixelBytes;
    if (&target == image) {
        // A copy within one picture may overlap itself. Rows are taken in the order that reads
        // each source row before it is overwritten, and memmove copes with overlap inside a row.
        const bool upwards = at.y() > area.y();
        for (int i = 0; i < area.height(); ++i) {
            const int row = upwards ? area.height() - 1 - i : i;
            uchar *line = target.scanLine(at.y() + row);
            const uchar *from = target.constScanLine(area.y() + row) + area.x() * pixelBytes;
            std::memmove(line + at.x() * pixelBytes, from, std::size_t(rowBytes));
        }
        return true;
    }

    const QImage &source = *image;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(target.scanLine(at.y() + row) + at.x() * pixelBytes,
            source.constScanLine(area.y() + row) + area.x() * pixelBytes, std::size_t(rowBytes));
    }
    return true;
}

QImage *ImageSurface::writableImage() { return m_image(); }

void ImageSurface::written(const QRect &area)
{
    if (m_onWritten)
        m_onWritten(area);
}

} // namespace platform
