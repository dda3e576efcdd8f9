#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace overlay {

// Which window a press on the overlay picks, among the windows that were on the screen when the
// desktop was frozen.
struct WindowHit
{
    // The topmost of `topmostFirst` under `point`, cut to the part of it on `screen`; nothing
    // where no window lies under the point on the screen.
    static std::optional<QRect> at(
        const QList<QRect> &topmostFirst, QPoint point, const QRect &screen);
};

} // namespace overlay
