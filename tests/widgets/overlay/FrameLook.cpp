/*
 * Grabs one row of the painted picture and sorts each pixel into inverted or untouched against the
 * desktop, then names the pattern. A pixel that is neither ends the scan as "mixed".
 */
#include "FrameLook.h"

#include "forms/TestingWidgets.h"
#include "overlay/frmFullScr.h"
#include "support/InvertedColour.h"

#include <QWidget>

QString FrameLook::row(const frmFullScr &overlay, const QImage &desktop, int y, int fromX, int toX)
{
    const QRect stretch(fromX, y, toX - fromX, 1);
    const QImage shown = forms::contentWidgetOf(overlay.pic)->grab(stretch).toImage();
    int invertedPixels = 0;
    bool alternating = true;
    bool previous = false;
    for (int x = fromX; x < toX; ++x) {
        const QRgb colour = shown.pixel(x - fromX, 0) | 0xff000000u;
        const QRgb under = desktop.pixel(x, y) | 0xff000000u;
        bool isInverted = false;
        if (colour == inverted(under))
            isInverted = true;
        else if (colour != under)
            return QStringLiteral("mixed");
        // The first pixel has no neighbour to its left, so a dotted line may begin with either
        // kind.
        if (x > fromX && isInverted == previous)
            alternating = false;
        previous = isInverted;
        invertedPixels += isInverted ? 1 : 0;
    }
    // Tested before the alternation, because a stretch of one pixel also counts as alternating.
    if (invertedPixels == toX - fromX)
        return QStringLiteral("solid");
    if (invertedPixels == 0)
        return QStringLiteral("none");
    return alternating ? QStringLiteral("dotted") : QStringLiteral("mixed");
}
