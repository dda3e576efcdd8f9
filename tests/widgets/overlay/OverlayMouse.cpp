/*
 * Turns gestures given in picture coordinates into QTest events on the picture or on one of the
 * handles. The calls on a handle go through one conversion, made anew for each event, so a handle
 * that moves during a drag still gets the right position.
 */
#include "OverlayMouse.h"

#include "forms/TestingWidgets.h"
#include "overlay/frmFullScr.h"

#include <QTest>
#include <QWidget>

OverlayMouse::OverlayMouse(frmFullScr &overlay)
    : m_overlay(overlay)
{
}

QWidget *OverlayMouse::picture() const { return forms::contentWidgetOf(m_overlay.pic); }

QWidget *OverlayMouse::handle(int index) const
{
    return forms::contentWidgetOf(m_overlay.Node[index]);
}

QPoint OverlayMouse::onHandle(int index, QPoint at) const
{
    // mapFrom() needs the picture to be an ancestor of the handle.
    return handle(index)->mapFrom(picture(), at);
}

void OverlayMouse::press(QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(picture(), button, Qt::NoModifier, at);
}

void OverlayMouse::move(QPoint to) { QTest::mouseMove(picture(), to); }

void OverlayMouse::release(QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(picture(), button, Qt::NoModifier, at);
}

void OverlayMouse::drag(const QList<QPoint> &path, Qt::MouseButton button)
{
    if (path.isEmpty())
        return;
    press(path.first(), button);
    // Only the points between the first and the last become motions: a path of two points is a
    // press and a release with no motion, the last point arriving with the release alone.
    for (qsizetype i = 1; i + 1 < path.size(); ++i)
        move(path[i]);
    release(path.last(), button);
}

void OverlayMouse::pressHandle(int index, QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(handle(index), button, Qt::NoModifier, onHandle(index, at));
}

void OverlayMouse::moveOnHandle(int index, QPoint to)
{
    QTest::mouseMove(handle(index), onHandle(index, to));
}

void OverlayMouse::releaseHandle(int index, QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(handle(index), button, Qt::NoModifier, onHandle(index, at));
}
