/*
 * Places the outputs in two passes, since the largest scale must be known before any position is
 * multiplied by it.
 */
#include "platform/screen/OutputLayout.h"

#include <algorithm>

namespace platform {

QList<QRect> OutputLayout::place(const QList<Output> &outputs)
{
    int scale = 1;
    for (const Output &output : outputs)
        scale = std::max(scale, output.scale);
    QList<QRect> placed;
    QRect desktop;
    for (const Output &output : outputs) {
        placed.append(QRect(output.logicalPosition * scale, output.pixelSize));
        desktop = desktop.united(placed.last());
    }
    // An output left of or above the origin makes the corner negative.
    for (QRect &rect : placed)
        rect.translate(-desktop.topLeft());
    return placed;
}

} // namespace platform
