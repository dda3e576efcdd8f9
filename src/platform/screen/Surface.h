#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace platform {

// A drawing surface whose pixels can be copied: the program's stand-in for a device context.
// The screen and every picture box's persistent image are surfaces; BitBlt copies between them.
class Surface
{
public:
    virtual ~Surface() = default;

    // The pixels this surface has, in its own coordinates: (0, 0) to the width and height.
    virtual QRect bounds() const = 0;

    // Copies `area` (already inside bounds()) into `target` with its top-left corner at `at`.
    // The target rectangle is already inside the target image. Returns false if nothing could be
    // read; the target then keeps its pixels.
    virtual bool readInto(const QRect &area, QImage &target, QPoint at) = 0;

    // The image that copies write into, or nullptr when the surface cannot be written (the screen).
    virtual QImage *writableImage() = 0;

    // Told after a copy has changed `area` of writableImage(), so that a view can repaint it.
    virtual void written(const QRect &area) { Q_UNUSED(area); }
};

} // namespace platform
