#include "forms/PictureBoxFrame.h"

#include "forms/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

PictureBoxFrame::PictureBoxFrame(PictureBox &box, QWidget *parent)
    : QWidget(parent)
    , m_box(box)
{
    setAutoFillBackground(false);
    // Motions without a button are handed on to what lies beneath (see mouseMoveEvent).
    setMouseTracking(true);
}

void PictureBoxFrame::paintEvent(QPaintEvent *)
{
    const int border = m_box.borderPixels();
    if (border == 0)
        return;
    QPainter painter(this);
    const QRect all = rect();
    if (border == 1) {
        painter.setPen(QColor(0, 0, 0));
        painter.drawRect(all.adjusted(0, 0, -1, -1));
        return;
    }
    // A sunken bevel: dark above and to the left, light below and to the right.
    const QRect outer = all.adjusted(0, 0, -1, -1);
    const QRect inner = all.adjusted(1, 1, -2, -2);
    auto bevel = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(outer, QColor(128, 128, 128), QColor(255, 255, 255));
    bevel(inner, QColor(64, 64, 64), QColor(212, 208, 200));
}

void PictureBoxFrame::mousePressEvent(QMouseEvent *event)
{
    // A press on the border line reaches no handler, but like every press on the box it gives
    // the box the focus, whichever button it is.
    if (m_box.takesFocus())
        m_box.setFocus();
    event->accept();
}

void PictureBoxFrame::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

// The second press of a quick pair is a press like the first.
void PictureBoxFrame::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void PictureBoxFrame::mouseMoveEvent(QMouseEvent *event)
{
    // The pointer passing over the border line is over the control beneath it as far as that
    // control is concerned: the motion goes on to it, so that what follows the pointer there
    // does not stop at the line. A motion while a press on the line holds the pointer stays here.
    if (event->buttons() == Qt::NoButton) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace forms
