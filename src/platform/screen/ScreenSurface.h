#pragma once

#include "platform/screen/Surface.h"

#include <functional>

namespace platform {

class ScreenSource;

// The desktop's device context: a read-only surface whose pixels come from whichever screen
// backend is installed at the moment of each copy, so that a context taken before a backend is
// replaced still reads the current one.
class ScreenSurface : public Surface
{
public:
    using SourceLookup = std::function<ScreenSource *()>;

    explicit ScreenSurface(SourceLookup source);

    QRect bounds() const override;
    bool readInto(const QRect &area, QImage &target, QPoint at) override;
    QImage *writableImage() override;

private:
    SourceLookup m_source;
};

} // namespace platform
