#include "forms/PictureBoxClient.h"

#include "forms/KeyCodes.h"
#include "forms/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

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
        // Only the parts asked for are copied: moving the frame over a large picture repaints
        // thin strips, never the whole picture.
        const QRect imageRect = image.rect();
        for (const QRect &part : area) {
            const QRect inside = part.intersected(imageRect);
            if (!inside.isEmpty())
                painter.drawImage(inside.topLeft(), image, inside);
            for (const QRect &outside : QRegion(part).subtracted(QRegion(imageRect)))
                painter.fillRect(outside, m_box.backColor());
        }
    } else {
        for (const QRect &part : area)
            painter.fillRect(part, m_box.backColor());
        if (!m_box.m_picture.isNull())
            painter.drawImage(QPoint(0, 0), m_box.m_picture);
    }
    m_box.paintShapes(painter, area);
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
