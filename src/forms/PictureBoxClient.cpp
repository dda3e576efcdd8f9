#include "forms/PictureBoxClient.h"

#include "forms/KeyCodes.h"
#include "forms/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <cstring>

namespace forms {

int mouseButtonBits(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

PictureBoxClient::PictureBoxClient(PictureBox &box, QWidget *parent)
    : QWidget(parent)
    , m_box(box)
{
    // Every pixel is painted here, so Qt need not clear anything first; moves are reported also
    // without a button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBoxClient::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion area = event->region();
    const QImage &image = m_box.m_image;
    if (m_box.style().autoRedraw && !image.isNull()) {
        // Only the parts asked for are painted: moving the frame over a large picture repaints
        // thin strips, never the whole picture. Each part is drawn under a clip of its own;
        // under the paint event's clip alone, which for a frame is a tall and thin ring, Qt
        // walks that whole ring for every call, and on a 4K screen a frame's motion would cost
        // a third of repainting the whole picture.
        for (const QRect &part : area) {
            painter.setClipRect(part);
            if (!m_box.hasShapeIn(part) && image.rect().contains(part)) {
                painter.drawImage(part.topLeft(), image, part);
                continue;
            }
            // Where a shape shows, the part is composed off the screen - the picture, the
            // background beyond it, the shapes over both - and then drawn in one go: the
            // painter's own inverting raster operation costs ten times as much per line.
            QImage pixels(part.size(), QImage::Format_RGB32);
            if (pixels.isNull())
                continue;
            const QRect inside = part.intersected(image.rect());
            if (inside != part)
                pixels.fill(m_box.backColor());
            copyPixels(image, inside, pixels, inside.topLeft() - part.topLeft());
            m_box.paintShapes(pixels, part.topLeft());
            painter.drawImage(part.topLeft(), pixels);
        }
        return;
    }
    for (const QRect &part : area)
        painter.fillRect(part, m_box.backColor());
    if (!m_box.m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_box.m_picture);
    m_box.paintShapes(painter, area);
}

void PictureBoxClient::copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at)
{
    if (area.isEmpty())
        return;
    if (from.format() != to.format()) {
        QPainter converting(&to);
        converting.setCompositionMode(QPainter::CompositionMode_Source);
        converting.drawImage(at, from, area);
        return;
    }
    const auto bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(to.scanLine(at.y() + row) + at.x() * 4,
            from.constScanLine(area.y() + row) + area.x() * 4, bytes);
    }
}

float PictureBoxClient::unitX(const QMouseEvent *event) const
{
    return static_cast<float>(m_box.fromPixelsX(event->position().x()));
}

float PictureBoxClient::unitY(const QMouseEvent *event) const
{
    return static_cast<float>(m_box.fromPixelsY(event->position().y()));
}

void PictureBoxClient::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press gives the box the focus before its handler runs, whether or not the window system
    // has activated the window yet.
    if (m_box.takesFocus())
        m_box.setFocus();
    emit m_box.mouseDown(mouseButtonBits(event->button()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
}

void PictureBoxClient::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit m_box.mouseMove(mouseButtonBits(event->buttons()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
}

void PictureBoxClient::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit m_box.mouseUp(mouseButtonBits(event->button()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit m_box.clicked();
}

void PictureBoxClient::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click is reported as the double-click alone; its release
    // follows as a normal release.
    event->accept();
    emit m_box.doubleClicked();
}

} // namespace forms
