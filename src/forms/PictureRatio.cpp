/*
 * Finds how many captured pixels lie across one logical pixel of a screen, from the captured
 * outputs on xcb and from Qt's own ratio elsewhere.
 */
#include "forms/PictureRatio.h"

#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace forms {

double picturePixelsPerPixel(
    const QRect &screen, double devicePixelRatio, const QList<platform::CapturedOutput> &captured)
{
    if (screen.width() <= 0)
        return devicePixelRatio;
    // Outputs are matched by their top-left corner alone; 3840 pixels over a width of 1920 give
    // 2.0.
    for (const platform::CapturedOutput &output : captured) {
        if (output.logical.topLeft() == screen.topLeft() && !output.pixels.isEmpty())
            return double(output.pixels.width()) / screen.width();
    }
    return devicePixelRatio;
}

double picturePixelsPerPixel(const QScreen *screen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return screen->devicePixelRatio();
    return picturePixelsPerPixel(
        screen->geometry(), screen->devicePixelRatio(), platform::screenOutputs());
}

} // namespace forms
