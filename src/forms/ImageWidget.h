#pragma once

#include <QWidget>

namespace forms {

class Image;

// Shows an image control's picture, at its own size or scaled to the widget.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    ImageWidget(Image &image, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Image &m_image;
};

} // namespace forms
