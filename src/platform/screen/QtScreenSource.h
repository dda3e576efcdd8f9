#pragma once

#include "platform/screen/ScreenSource.h"

#include <QList>

namespace platform {

// The screen read through Qt, for window systems without a backend of their own. Each screen is
// grabbed whole and placed where it lies on the virtual desktop, in device pixels.
class QtScreenSource : public ScreenSource
{
public:
    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;

private:
    struct Placement;
    // Every screen's rectangle in device pixels, moved so that the desktop starts at (0, 0).
    static QList<Placement> placements();
};

} // namespace platform
