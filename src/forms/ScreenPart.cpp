#include "forms/ScreenPart.h"

#include "forms/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace forms {

namespace {

    // About one refresh of a 60 Hz output.
    constexpr int refreshMs = 16;

} // namespace

ScreenPart::ScreenPart(Form &form, QWidget *source)
    // A window of the form's own: a form shown modally blocks the input of every window that is
    // not its own.
    : QWidget(form.widget(), Qt::Window | Qt::FramelessWindowHint)
    , m_form(form)
    , m_source(source)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(form.caption());
    m_refresh.setInterval(refreshMs);
    connect(&m_refresh, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ScreenPart::showOn(QScreen *screen, QPoint origin)
{
    m_origin = origin;
    setGeometry(screen->geometry());
    // The output must be chosen before the window is shown: a full-screen request goes to the
    // output the window is on.
    winId();
    windowHandle()->setScreen(screen);
    showFullScreen();
    m_refresh.start();
}

void ScreenPart::hidePart()
{
    m_refresh.stop();
    m_pressed = nullptr;
    hide();
}

void ScreenPart::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_source) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const QRect wanted = event->rect().translated(m_origin);
    m_source->render(&painter, event->rect().topLeft(), QRegion(wanted),
        QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ScreenPart::forward(QMouseEvent *event)
{
    if (!m_source)
        return;
    const QPoint at = event->position().toPoint() + m_origin;
    QWidget *target = m_pressed;
    if (!target) {
        target = m_source->childAt(at);
        if (!target)
            target = m_source;
    }
    if (event->type() == QEvent::MouseButtonPress && !m_pressed)
        m_pressed = target;
    const QPointF local = target->mapFrom(m_source, at);
    QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(),
        event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_pressed = nullptr;
    // The pointer shows what the widget under it shows.
    setCursor(target->cursor());
    update();
}

void ScreenPart::mousePressEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseMoveEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseReleaseEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::forwardKey(QKeyEvent *event)
{
    // Keys go to the form's window, as if it had the keyboard: its key preview sees them first,
    // then the control with the focus.
    QWindow *window = m_form.widget()->windowHandle();
    if (!window)
        return;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
        event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
        ushort(event->count()));
    QCoreApplication::sendEvent(window, &copy);
    update();
}

void ScreenPart::keyPressEvent(QKeyEvent *event) { forwardKey(event); }

void ScreenPart::keyReleaseEvent(QKeyEvent *event) { forwardKey(event); }

void ScreenPart::closeEvent(QCloseEvent *event)
{
    // A close request here is one on the form.
    event->ignore();
    m_form.widget()->close();
}

} // namespace forms
