#pragma once

#include <QWidget>

namespace forms {

class PictureBox;

// The outer widget of a picture box: its border line. The border is not part of the box's client
// area, so the box reports no mouse event there; presses on it, and the motions and release that
// follow them, are taken and dropped, so that they never reach the control underneath either.
// The pointer merely passing over it moves over the control underneath.
class PictureBoxFrame : public QWidget
{
    Q_OBJECT

public:
    PictureBoxFrame(PictureBox &box, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    PictureBox &m_box;
};

} // namespace forms
