#pragma once

#include <QList>
#include <QPoint>

#include <Qt>

class frmFullScr;
class QWidget;

// The mouse on the overlay as QTest events, each sent where the window system would send it:
// to the picture's client area for a press on the picture, to a handle's client area for a press
// on a handle. Every position is given in pixels of the picture, which are the screen's; for a
// handle it is turned into the handle's own coordinates, from wherever the handle stands at that
// moment. QTest takes the point (0, 0) for "the middle of the widget", so no position here may
// land exactly on a client area's first pixel.
class OverlayMouse
{
public:
    explicit OverlayMouse(frmFullScr &overlay);

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void move(QPoint to);
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // A press at the first point, a motion to each of the middle ones and the release at the
    // last; a path of one point is a click.
    void drag(const QList<QPoint> &path, Qt::MouseButton button = Qt::LeftButton);

    void pressHandle(int index, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void moveOnHandle(int index, QPoint to);
    void releaseHandle(int index, QPoint at, Qt::MouseButton button = Qt::LeftButton);

private:
    QWidget *picture() const;
    QWidget *handle(int index) const;
    QPoint onHandle(int index, QPoint at) const;

    frmFullScr &m_overlay;
};
