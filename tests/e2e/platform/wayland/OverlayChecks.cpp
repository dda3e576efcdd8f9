/*
 * These wrappers feed PatternChecks with SwayDesktop's pointer position, output scale and pixel
 * mapping, read anew at each call, so the pointer should not move between taking a shot and
 * comparing it.
 */
#include "OverlayChecks.h"

#include "SwayDesktop.h"

namespace OverlayChecks {

QRect cursorBox(QPoint at)
{
    const int scale = SwayDesktop::outputScale();
    // At scale 2, a pointer at (100, 100) gives a 96 x 96 box from (52, 52).
    return QRect(at - QPoint(24, 24) * scale, QSize(48, 48) * scale);
}

QRegion notCompared() { return QRegion(selectionCorner) + cursorBox(SwayDesktop::pointerAt()); }

QString missingFrameSides(const QImage &shot)
{
    return PatternChecks::missingFrameSides(shot, cursorBox(SwayDesktop::pointerAt()));
}

std::optional<QPoint> findShown(const QImage &shot, const QSize &layout, const QRect &region)
{
    return PatternChecks::findShown(shot, layout, region, SwayDesktop::outputScale());
}

QString differences(const QImage &shot, const QRegion &except)
{
    return PatternChecks::differences(shot, except, SwayDesktop::shownAt);
}

} // namespace OverlayChecks
