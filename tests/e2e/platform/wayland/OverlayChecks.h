#pragma once

#include "PatternChecks.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <optional>

// The screen comparisons of PatternChecks as the sway tests make them: the compositor draws its
// cursor into the desktop, an X11 client on an output of scale 2 shows each 2 x 2 block of the
// picture as one pixel, and the main window may come on an output of either scale.
namespace OverlayChecks {

using PatternChecks::differWithin;
using PatternChecks::readoutColour;
using PatternChecks::readoutPixel;
using PatternChecks::selectionCorner;

// Where the compositor's cursor may be drawn with its hot spot at `at`: its shape may stand on
// either side of it.
QRect cursorBox(QPoint at);

// What a comparison of the overlay with the desktop leaves out: the first selection's frame,
// handles and readout, and the cursor.
QRegion notCompared();

// The first selection frame's sides that do not show, where the cursor does not hide them.
QString missingFrameSides(const QImage &shot);

std::optional<QPoint> findShown(const QImage &shot, const QSize &layout, const QRect &region);

QString differences(const QImage &shot, const QRegion &except);

} // namespace OverlayChecks
