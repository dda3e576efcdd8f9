#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace overlay {

// Where the loupe stands beside the point it enlarges: below and to the right of the point, on
// the output the point lies on, and on the other side of the point along an axis where that
// side would reach beyond the output. It never covers the point where the output has room for
// it on one side of the point along either axis; on an output too small even for that, it is
// kept wholly on the output.
struct LoupePlacement
{
    // The room between the point and the loupe along each axis, enough to keep the loupe clear
    // of the cross-hair pointer drawn around the point.
    static constexpr int gap = 16;

    // The loupe's top-left corner for a loupe of `size` beside `point`, where `outputs` are the
    // outputs' places in the desktop picture. A point on none of them, as a corner moved off
    // the screen can be, counts on the nearest one. With no outputs at all the loupe stands
    // below and to the right of the point.
    static QPoint of(QPoint point, QSize size, const QList<QRect> &outputs);

    // The output `point` lies on, or the one nearest to it.
    static QRect outputOf(QPoint point, const QList<QRect> &outputs);
};

} // namespace overlay
