/*
 * Feeds mouse events into a widget's top-level window with a clock of its own. Button calls first
 * update the held buttons, then everything goes through send(), which maps the position, advances
 * the clock and delivers the event at once.
 */
#include "WindowMouse.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

WindowMouse::WindowMouse(QWidget *widget)
    : m_widget(widget)
    , m_time(QTest::lastMouseTimestamp + 2 * doubleClickInterval())
{
}

WindowMouse::~WindowMouse() { QTest::lastMouseTimestamp = m_time + 2 * doubleClickInterval(); }

int WindowMouse::doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void WindowMouse::press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The state sent with a press already includes the pressed button; release() takes it out
    // before sending.
    m_held |= button;
    send(at, button, QEvent::MouseButtonPress, modifiers);
}

void WindowMouse::release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    m_held &= ~Qt::MouseButtons(button);
    send(at, button, QEvent::MouseButtonRelease, modifiers);
}

void WindowMouse::move(QPoint to, Qt::KeyboardModifiers modifiers)
{
    send(to, Qt::NoButton, QEvent::MouseMove, modifiers);
}

void WindowMouse::click(QPoint at, Qt::MouseButton button)
{
    press(at, button);
    wait(20);
    release(at, button);
}

void WindowMouse::send(
    QPoint at, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers modifiers)
{
    // The tracked pointer turns null if a handler destroyed the widget, and later events are then
    // dropped.
    if (!m_widget)
        return;
    QWidget *top = m_widget->window();
    QWindow *window = top->windowHandle();
    if (!window)
        return;
    const QPoint local = m_widget->mapTo(top, at);
    const QPoint global = top->mapToGlobal(local);
    // Even without wait() each event is at least 1 ms later than the last.
    ++m_time;
    qt_handleMouseEvent(window, local, global, m_held, button, type, modifiers, m_time);
    QCoreApplication::processEvents();
}
