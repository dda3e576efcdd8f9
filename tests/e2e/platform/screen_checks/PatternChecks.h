#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// What the Wayland desktops' tests compare on the screen, whatever desktop they run on: the
// overlay against the desktop it froze, with the first selection's marks left out, and the main
// window's picture against the pattern's region it should show.
namespace PatternChecks {

// The readout of the first selection, pale yellow, stands here on the overlay.
inline constexpr QPoint readoutPixel(49, 48);
inline constexpr QRgb readoutColour = qRgb(255, 255, 192);
// The first selection's frame, handles and readout lie inside this corner of the overlay.
inline constexpr QRect selectionCorner(0, 0, 130, 70);

// The first selection, from the frame's place at start-up: (5, 4) to (42, 41).
inline constexpr QRect firstSelection(5, 4, 38, 38);

// Where the overlay's readout stands for `selection`: right of and below its last corner's
// handle.
QRect readoutPlace(const QRect &selection);

// What the overlay draws over the desktop for `selection`: its frame, the handles on its
// corners and the readout.
QRegion selectionMarks(const QRect &selection);

// Which desktop pixel the screen shows at a device pixel while the overlay is up; where each
// pixel shows itself, the same one.
using ShownAt = std::function<QPoint(QPoint)>;

// Whether the overlay's readout for `selection` is on the screen.
bool readoutShown(const QImage &shot, const QRect &selection = firstSelection);

// Whether `a` and `b` differ anywhere within `region`.
bool differWithin(const QImage &a, const QImage &b, const QRegion &region);

// The sides of the first selection's frame, (5, 4) to (42, 41), that do not show in `shot`:
// each side's pixel at 22 along it must be the desktop's, inverted. At 22, an even place, the
// pixel is the first of its block on an output that shows each 2 x 2 block as one pixel, so
// it is the one shown there, also on a side at an odd place. Sides whose pixel lies in `skip`
// are not looked at.
QString missingFrameSides(const QImage &shot, const QRegion &skip);

// Where the main window shows exactly the pattern's `region`, no more, on a desktop of `layout`:
// each picture pixel on one of the window's logical pixels, which an output of scale `scale`
// draws as scale x scale device pixels. The main window comes back on the output that has the
// focus, of either scale.
std::optional<QPoint> findShown(
    const QImage &shot, const QSize &layout, const QRect &region, int scale = 1);

// Where `shot` differs from the pattern, as the overlay shows it, outside `except`: empty when
// nowhere, otherwise how many pixels and the rectangle around them.
QString differences(const QImage &shot, const QRegion &except, const ShownAt &shownAt = {});

// The rectangle around the pixels in which `shot` differs from `desktop` outside `except`; empty
// where it shows the desktop alone.
QRect differingArea(const QImage &shot, const QImage &desktop, const QRegion &except);

} // namespace PatternChecks
