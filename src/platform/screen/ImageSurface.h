#pragma once

#include "platform/screen/Surface.h"

#include <functional>

namespace platform {

// A surface over an image in memory, such as a picture box's persistent image. The image stays
// owned by its holder; the surface only reads and writes it and reports what changed.
class ImageSurface : public Surface
{
public:
    using WrittenHandler = std::function<void(const QRect &)>;
    // Gives the image each time the surface is used, for a holder that makes its image only
    // when it is needed.
    using ImageAccess = std::function<QImage *()>;

    explicit ImageSurface(QImage *image, WrittenHandler onWritten = {});
    explicit ImageSurface(ImageAccess image, WrittenHandler onWritten = {});

    QRect bounds() const override;
    bool readInto(const QRect &area, QImage &target, QPoint at) override;
    QImage *writableImage() override;
    void written(const QRect &area) override;

private:
    ImageAccess m_image;
    WrittenHandler m_onWritten;
};

} // namespace platform
