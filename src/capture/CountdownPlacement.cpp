/*
 * Tries four spots around the outlined region, takes the first lying wholly on one output, and
 * otherwise pushes a spot inside the region's corner back onto the nearest output.
 */
#include "capture/CountdownPlacement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

QRect CountdownPlacement::captionBox(
    const QRect &region, QSize caption, int outlineWidth, const QList<QRect> &outputs)
{
    const QRect marked = region.adjusted(-outlineWidth, -outlineWidth, outlineWidth, outlineWidth);
    const int width = caption.width();
    const int height = caption.height();
    // right() is the last column inside, hence the + 1: with marked ending at 201 the caption
    // starts at 206, leaving 202 to 205 free.
    const std::array<QRect, 4> beside { {
        { QPoint(marked.right() + 1 + gap, marked.top()), caption },
        { QPoint(marked.left() - gap - width, marked.top()), caption },
        { QPoint(marked.left(), marked.bottom() + 1 + gap), caption },
        { QPoint(marked.left(), marked.top() - gap - height), caption },
    } };
    // outputAt() calls front(), so an empty list must not get past here.
    if (outputs.isEmpty())
        return beside.front();
    for (const QRect &box : beside) {
        for (const QRect &output : outputs) {
            if (output.contains(box))
                return box;
        }
    }
    const QPoint corner = region.topLeft() + QPoint(gap, gap);
    return keptOn(QRect(corner, caption), outputAt(corner, outputs));
}

QRect CountdownPlacement::outputAt(QPoint point, const QList<QRect> &outputs)
{
    QRect nearest = outputs.front();
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const QRect &output : outputs) {
        // Zero within the output's span, else the pixels to its edge: x 1925 against 0 to 1919
        // gives 6.
        const std::int64_t dx = std::max<std::int64_t>({ std::int64_t(output.left()) - point.x(), 0,
            point.x() - std::int64_t(output.right()) });
        const std::int64_t dy = std::max<std::int64_t>({ std::int64_t(output.top()) - point.y(), 0,
            point.y() - std::int64_t(output.bottom()) });
        if (dx * dx + dy * dy < shortest) {
            shortest = dx * dx + dy * dy;
            nearest = output;
        }
    }
    return nearest;
}

QRect CountdownPlacement::keptOn(QRect box, const QRect &output)
{
    // Left and top go last so that they win: a box 50 wide on columns 0 to 39 moves to -11, then
    // to 0.
    box.moveRight(std::min(box.right(), output.right()));
    box.moveBottom(std::min(box.bottom(), output.bottom()));
    box.moveLeft(std::max(box.left(), output.left()));
    box.moveTop(std::max(box.top(), output.top()));
    return box;
}
