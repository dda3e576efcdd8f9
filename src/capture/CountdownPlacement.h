#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the countdown's caption stands: beside the marked region, outside its outline, wholly on
// one output, so that it covers nothing of what is to be taken. The first side with room wins,
// in this order: right of the region (level with its top), left of it, below it, above it. Only
// where no side has room (the region fills its output) does it stand inside the region's
// top-left corner, on the output there, where it is gone again before the region is read.
class CountdownPlacement
{
public:
    // Between the outline and the caption.
    static constexpr int gap = 4;

    // `region` (on the desktop) and `outputs` in pixels of the desktop; `outlineWidth` is the
    // outline's width just outside the region.
    static QRect captionBox(
        const QRect &region, QSize caption, int outlineWidth, const QList<QRect> &outputs);

private:
    // The output that holds `point`, or else the nearest one.
    static QRect outputAt(QPoint point, const QList<QRect> &outputs);
    // `box` moved, as little as it takes, to lie on `output` (its top-left corner wins where it
    // is larger).
    static QRect keptOn(QRect box, const QRect &output);
};
