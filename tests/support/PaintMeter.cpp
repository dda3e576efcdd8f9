/*
 * Sums the rectangles of each paint event's region, which never overlap; returning false lets the
 * widget still paint.
 */
#include "support/PaintMeter.h"

#include <QPaintEvent>

bool PaintMeter::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    if (event->type() == QEvent::Paint) {
        ++paints;
        for (const QRect &part : static_cast<QPaintEvent *>(event)->region())
            area += qint64(part.width()) * part.height();
    }
    return false;
}
