#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>

#include <Qt>

class QWidget;
class QWindow;

// The mouse as the window system hands it to Qt: every event enters through the window, so that
// Qt's own double-click detection and the widgets' implicit grab decide where it goes, exactly as
// for a real pointer. The events carry a time that the test chooses, so a second press can come
// as quickly after a click as a user's does (QTest's own helpers keep presses apart on purpose).
// Positions are in pixels of `widget`.
class WindowMouse
{
public:
    explicit WindowMouse(QWidget *widget);
    // Moves QTest's own clock past the last event, so that later QTest input makes no
    // double-click with it.
    ~WindowMouse();
    WindowMouse(const WindowMouse &) = delete;
    WindowMouse &operator=(const WindowMouse &) = delete;

    // Lets `ms` milliseconds of the events' clock pass before the next event.
    void wait(int ms) { m_time += ms; }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A press and its release 20 ms later.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton);

    Qt::MouseButtons held() const { return m_held; }
    // Lets go of every button without a word to the program, as when the buttons are released
    // over a window that holds the mouse in its place.
    void forgetButtons() { m_held = Qt::NoButton; }
    // The longest time between the two presses of a double-click.
    static int doubleClickInterval();

private:
    void send(
        QPoint at, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers modifiers);

    QPointer<QWidget> m_widget;
    Qt::MouseButtons m_held;
    int m_time = 0;
};
