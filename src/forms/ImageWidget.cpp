/*
 * Paints straight from its image's private picture and stretch flag, so the image must call
 * update() after changing either.
 */
#include "forms/ImageWidget.h"

#include "forms/Image.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

ImageWidget::ImageWidget(Image &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    const QImage &picture = m_image.m_picture;
    if (picture.isNull())
        return;
    QPainter painter(this);
    if (m_image.m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fills the whole widget, so the picture's proportions change when the widget's differ.
        painter.drawImage(rect(), picture);
    } else {
        painter.drawImage(QPoint(0, 0), picture);
    }
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit m_image.doubleClicked();
}

} // namespace forms
