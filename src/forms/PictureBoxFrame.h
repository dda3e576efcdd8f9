#pragma once

#include <QWidget>

namespace forms {

class PictureBox;

// The outer widget of a picture box: its border line. Presses on the border are taken and
// dropped, so that they never reach the control underneath, as on the original toolkit, where the
// border is not part of the control's client area.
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
