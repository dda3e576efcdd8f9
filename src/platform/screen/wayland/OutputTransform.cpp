#include "platform/screen/wayland/OutputTransform.h"

namespace platform {

OutputTransform::OutputTransform(std::int32_t transform, QSize buffer, bool yInverted)
{
    const int height = buffer.height();
    const bool turned = transform % 2 == 1;
    m_shown = turned ? buffer.transposed() : buffer;
    const int right = m_shown.width() - 1;
    const int bottom = m_shown.height() - 1;
    // Each transform as the buffer pixel of the shown corner (0, 0) and the buffer's steps for
    // one shown pixel right and one down. The flipped ones mirror the shown picture about its
    // vertical axis first.
    switch (transform & 7) {
    default: // normal
        m_origin = QPoint(0, 0), m_stepX = QPoint(1, 0), m_stepY = QPoint(0, 1);
        break;
    case 1: // 90
        m_origin = QPoint(0, right), m_stepX = QPoint(0, -1), m_stepY = QPoint(1, 0);
        break;
    case 2: // 180
        m_origin = QPoint(right, bottom), m_stepX = QPoint(-1, 0), m_stepY = QPoint(0, -1);
        break;
    case 3: // 270
        m_origin = QPoint(bottom, 0), m_stepX = QPoint(0, 1), m_stepY = QPoint(-1, 0);
        break;
    case 4: // flipped
        m_origin = QPoint(right, 0), m_stepX = QPoint(-1, 0), m_stepY = QPoint(0, 1);
        break;
    case 5: // flipped 90
        m_origin = QPoint(0, 0), m_stepX = QPoint(0, 1), m_stepY = QPoint(1, 0);
        break;
    case 6: // flipped 180
        m_origin = QPoint(0, bottom), m_stepX = QPoint(1, 0), m_stepY = QPoint(0, -1);
        break;
    case 7: // flipped 270
        m_origin = QPoint(bottom, right), m_stepX = QPoint(0, -1), m_stepY = QPoint(-1, 0);
        break;
    }
    if (yInverted) {
        m_origin.setY(height - 1 - m_origin.y());
        m_stepX.setY(-m_stepX.y());
        m_stepY.setY(-m_stepY.y());
    }
}

QPoint OutputTransform::bufferPixel(QPoint shown) const
{
    return m_origin + shown.x() * m_stepX + shown.y() * m_stepY;
}

bool OutputTransform::rowsAsStored() const { return m_stepX == QPoint(1, 0); }

} // namespace platform
