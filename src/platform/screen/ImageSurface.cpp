#include "platform/screen/ImageSurface.h"

#include "platform/screen/PixelCopy.h"

#include <QPainter>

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

    // A copy within one picture may overlap itself; the copy reads every pixel before it
    // writes over it.
    copyPixels(*image, area, target, at);
    return true;
}

QImage *ImageSurface::writableImage() { return m_image(); }

void ImageSurface::written(const QRect &area)
{
    if (m_onWritten)
        m_onWritten(area);
}

} // namespace platform
