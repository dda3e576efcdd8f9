/*
 * Derives a screen's ratio from the captured outputs where the window system hides the scale, and
 * otherwise takes Qt's ratio.
 */
#include "platform/screen/PictureRatio.h"

#include "platform/screen/Desktop.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QScreen>

namespace platform {

double picturePixelsPerPixel(
    const QRect &screen, double devicePixelRatio, const QList<CapturedOutput> &captured)
{
    // Guards the division below.
    if (screen.width() <= 0)
        return devicePixelRatio;
    // Outputs are matched by logical corner alone; 2880 captured pixels over a 1440 wide screen
    // give 2.
    for (const CapturedOutput &output : captured) {
        if (output.logical.topLeft() == screen.topLeft() && !output.pixels.isEmpty())
            return double(output.pixels.width()) / screen.width();
    }
    return devicePixelRatio;
}

double picturePixelsPerPixel(const QScreen *screen)
{
    if (!screensHideOutputScale())
        return screen->devicePixelRatio();
    return picturePixelsPerPixel(screen->geometry(), screen->devicePixelRatio(), screenOutputs());
}

} // namespace platform
