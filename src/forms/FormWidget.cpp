#include "forms/FormWidget.h"

#include "forms/Form.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

namespace forms {

FormWidget::FormWidget(Form &form, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_form(form)
{
    setAutoFillBackground(true);
}

Qt::WindowFlags FormWidget::flagsFor(const Form::Style &style)
{
    switch (style.border) {
    case FormBorder::Sizable: {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style.minButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style.maxButton)
            flags |= Qt::WindowMaximizeButtonHint;
        return flags;
    }
    case FormBorder::FixedToolWindow:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case FormBorder::None:
        break;
    }
    // Tool windows stay out of the task bar.
    return (style.showInTaskbar ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint;
}

void FormWidget::bringToFront()
{
    // Qt's offscreen platform has no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}

bool FormWidget::holdInput(bool hold, Holding holding)
{
    QWindow *window = windowHandle();
    if (!window)
        return false;
    // The offscreen platform has no other windows to keep input from, and no grabs.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return hold;
    const bool keyboard = window->setKeyboardGrabEnabled(hold);
    const bool mouse = window->setMouseGrabEnabled(hold && holding == Holding::KeyboardAndMouse);
    return hold && keyboard && (mouse || holding == Holding::Keyboard);
}

void FormWidget::prepareBackingStore()
{
    winId();
    QBackingStore *store = backingStore();
    if (!store || store->size() == size())
        return;
    store->resize(size());
    const QRect area(QPoint(0, 0), size());
    store->beginPaint(area);
    if (QPaintDevice *device = store->paintDevice()) {
        // The first paint covers the whole window; until then it holds its background.
        QPainter painter(device);
        painter.fillRect(area, palette().window());
    }
    store->endPaint();
}

void FormWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_form.userResized(event->size());
}

void FormWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_form.userMoved(frameGeometry().topLeft());
}

void FormWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_form.userChangedState(windowState());
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_form.deactivated();
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    // The form decides: its close-request handler runs and the form hides or unloads itself.
    // Qt never closes the window on its own, so that no "last window closed" ends the program.
    event->ignore();
    m_form.closeRequested(event);
}

} // namespace forms
