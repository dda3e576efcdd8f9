#pragma once

#include "platform/screen/ScreenSource.h"

namespace platform {

// A desktop that is only a picture: tests install one to know every pixel the program reads.
class ImageScreenSource : public ScreenSource
{
public:
    // The picture is kept in RGB32, the format the program reads the screen in.
    explicit ImageScreenSource(const QImage &desktop);

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;

private:
    QImage m_desktop;
};

} // namespace platform
