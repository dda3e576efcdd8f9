#include "forms/MarkerOutline.h"

#include "forms/MarkerWindowFlags.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QPainter>
#include <QRegion>

namespace forms {

MarkerOutline::MarkerOutline()
    : QWidget(nullptr, markerWindowFlags() | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The region inside the ring is to be seen as it is, not in the ring's shadow.
    platform::castNoShadow(std::uintptr_t(winId()));
}

void MarkerOutline::placeAround(const QRect &region)
{
    const QRect outer = region.adjusted(-width, -width, width, width);
    setGeometry(outer);
    // The window is the ring alone: inside it the screen shows what lies there, also where no
    // compositor could draw a window see-through.
    const QRect local(QPoint(0, 0), outer.size());
    setMask(QRegion(local).subtracted(QRegion(local.adjusted(width, width, -width, -width))));
}

void MarkerOutline::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
}

} // namespace forms
