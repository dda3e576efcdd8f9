#pragma once

#include <QWidget>

class QPainter;

namespace forms {

class PictureBox;

// The client area of a picture box: it shows the persistent image (or the picture), the shapes
// drawn on it, and reports the mouse in the box's own unit. Qt's implicit grab sends every move
// and the release after a press here, also outside the widget, so that a drag that leaves the
// box is still the box's.
class PictureBoxClient : public QWidget
{
    Q_OBJECT

public:
    PictureBoxClient(PictureBox &box, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A piece of the persistent image with no shape on it, and a piece with shapes on it.
    void paintPlain(QPainter &painter, const QRect &piece) const;
    void paintComposed(QPainter &painter, const QRect &piece) const;
    // Copies `area` of `from` to `to` at `at`, row by row where both have the same format.
    static void copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at);
    float unitX(const QMouseEvent *event) const;
    float unitY(const QMouseEvent *event) const;

    PictureBox &m_box;
};

// The mouse handlers' button bits: 1 left, 2 right, 4 middle.
int mouseButtonBits(Qt::MouseButtons buttons);

} // namespace forms
