#include "forms/MarkerOutline.h"

#include "forms/MarkerWindowFlags.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QPainter>

namespace forms {

MarkerOutline::MarkerOutline(Side side)
    : QWidget(nullptr, markerWindowFlags() | Qt::WindowTransparentForInput)
    , m_side(side)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // The region beside the ring is to be seen as it is, not in the ring's shadow.
    platform::castNoShadow(std::uintptr_t(winId()));
}

void MarkerOutline::placeAround(const QRect &region)
{
    const QRect ring = region.adjusted(-width, -width, width, width);
    QRect place;
    switch (m_side) {
    case Side::Top:
        place = QRect(ring.left(), ring.top(), ring.width(), width);
        break;
    case Side::Bottom:
        place = QRect(ring.left(), ring.bottom() - width + 1, ring.width(), width);
        break;
    case Side::Left:
        place = QRect(ring.left(), region.top(), width, region.height());
        break;
    case Side::Right:
        place = QRect(region.right() + 1, region.top(), width, region.height());
        break;
    }
    m_ring = ring.translated(-place.topLeft());
    setGeometry(place);
    update();
}

void MarkerOutline::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The side's part of the whole ring: its outer line dark, the inner one light.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(m_ring.adjusted(1, 1, -1, -1), Qt::white);
}

} // namespace forms
