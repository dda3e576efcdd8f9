#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace platform {

// One output of the desktop as the window system gives it: its place in logical pixels and how
// many device pixels it shows on each of them.
struct OutputArea
{
    QRect logical;
    double ratio = 1;
};

// The desktop's device pixel, counted from its top-left corner, under the logical point
// `logical`. The outputs lie at their logical places scaled by `desktopRatio` (the largest
// ratio among them), and within an output each logical pixel covers `ratio` device pixels of
// that output, so a point is counted on the output it lies on; a point beyond every output, as
// a pointer held down can be, is counted on the nearest one.
QPoint devicePointOf(QPointF logical, const QList<OutputArea> &outputs, double desktopRatio);

} // namespace platform
