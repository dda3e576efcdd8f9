#include "UnreadableScreen.h"

#include <utility>

UnreadableScreen::UnreadableScreen(QSize size, QString reason)
    : m_size(size)
    , m_reason(std::move(reason))
{
}

QRect UnreadableScreen::geometry() { return QRect(QPoint(0, 0), m_size); }

bool UnreadableScreen::read(const QRect &, QImage &target, QPoint)
{
    // Whatever a failing read leaves behind must not become a picture.
    target.fill(Qt::black);
    return false;
}

QString UnreadableScreen::failure() const { return m_reason; }
