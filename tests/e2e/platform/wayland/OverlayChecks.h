#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <optional>

// What the sway tests compare on the screen: the overlay against the desktop pattern, with the
// first selection's marks and the compositor's cursor left out, and the main window's picture
// against the pattern's region it should show.
namespace OverlayChecks {

// The readout of the first selection, pale yellow, stands here on the overlay.
inline constexpr QPoint readoutPixel(49, 48);
inline constexpr QRgb readoutColour = qRgb(255, 255, 192);
// The first selection's frame, handles and readout lie inside this corner of the overlay.
inline constexpr QRect selectionCorner(0, 0, 130, 70);

// Where the compositor's cursor may be drawn with its hot spot at `at`: its shape may stand on
// either side of it.
QRect cursorBox(QPoint at);

// What a comparison of the overlay with the desktop leaves out: the first selection's frame,
// handles and readout, and the cursor.
QRegion notCompared();

// Whether `a` and `b` differ anywhere within `region`.
bool differWithin(const QImage &a, const QImage &b, const QRegion &region);

// The sides of the first selection's frame, (5, 4) to (42, 41), that do not show in `shot`:
// each side's pixel at 22 along it must be the desktop's, inverted. At 22, an even place, the
// pixel is the first of its block on an output that shows each 2 x 2 block as one pixel, so
// it is the one shown there, also on a side at an odd place.
QString missingFrameSides(const QImage &shot);

// Where the main window shows exactly the pattern's `region`, no more: each picture pixel on one
// of the window's logical pixels, which an output of scale 2 draws as 2 x 2 device pixels. The
// main window comes back on the output that has the focus, of either scale.
std::optional<QPoint> findShown(const QImage &shot, const QSize &layout, const QRect &region);

// Where `shot` differs from the pattern, as the overlay shows it, outside `except`: empty when
// nowhere, otherwise how many pixels and the rectangle around them.
QString differences(const QImage &shot, const QRegion &except);

} // namespace OverlayChecks
