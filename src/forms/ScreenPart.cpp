#include "forms/ScreenPart.h"

#include "forms/Form.h"
#include "forms/KeyboardClaim.h"
#include "platform/screen/OutputPoint.h"
#include "platform/screen/PictureRatio.h"
#include "platform/screen/PictureReduction.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace forms {

namespace {

    Qt::WindowFlags partWindowFlags()
    {
        // An X11 window manager under Wayland (sway's, for one) maps every window it manages
        // on the output that has the focus, whatever place the window asks for. A window that
        // the window manager leaves alone stands where it asks to be.
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        if (platform::partWindowOnEveryOutput())
            flags |= Qt::X11BypassWindowManagerHint;
        return flags;
    }

} // namespace

ScreenPart::ScreenPart(Form &form, QWidget *source, Kind kind)
    // A window of the form's own: a form shown modally blocks the input of every window that is
    // not its own.
    : QWidget(form.widget(), kind == Kind::Window ? partWindowFlags() : Qt::Widget)
    , m_form(form)
    , m_source(source)
    , m_repaint(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A cover leaves the keyboard to the form's own controls, under it in the same window.
    setFocusPolicy(kind == Kind::Window ? Qt::StrongFocus : Qt::NoFocus);
    setWindowTitle(form.caption());
}

void ScreenPart::showOn(QScreen *screen, QPoint origin)
{
    m_origin = origin;
    m_screen = screen;
    m_pictureRatio = platform::picturePixelsPerPixel(screen);
    setGeometry(screen->geometry());
    // The output must be chosen before the window is shown: a full-screen request goes to the
    // output the window is on.
    winId();
    windowHandle()->setScreen(screen);
    showFullScreen();
    m_repaint.start();
}

void ScreenPart::coverOn(QScreen *screen, QPoint origin)
{
    m_origin = origin;
    m_screen = screen;
    m_pictureRatio = platform::picturePixelsPerPixel(screen);
    setGeometry(QRect(QPoint(0, 0), screen->geometry().size()));
    raise();
    show();
    m_repaint.start();
}

void ScreenPart::hidePart()
{
    if (m_keyboardClaim)
        m_keyboardClaim->hide();
    m_repaint.stop();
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
    if (m_pictureRatio > devicePixelRatioF()) {
        paintReduced(painter);
        return;
    }
    if (devicePixelRatioF() != 1) {
        paintDevicePixels(painter);
        return;
    }
    const QRect wanted = event->rect().translated(m_origin);
    m_source->render(&painter, event->rect().topLeft(), QRegion(wanted),
        QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ScreenPart::paintDevicePixels(QPainter &painter)
{
    // The output counts more device pixels than logical ones: the source is drawn off the
    // screen at its own pixels, and that picture goes onto the output at its device pixel
    // ratio, so that each of its pixels lands on one device pixel. The whole part is drawn each
    // time; a piece of it would start between device pixels at a ratio that is not whole.
    const qreal ratio = devicePixelRatioF();
    QImage picture = sourcePixels((QSizeF(size()) * ratio).toSize());
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), picture);
}

QImage ScreenPart::sourcePixels(QSize pixels) const
{
    QImage picture(pixels, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::black);
    QPainter offScreen(&picture);
    m_source->render(&offScreen, QPoint(0, 0), QRegion(QRect(m_origin, pixels)),
        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void ScreenPart::paintReduced(QPainter &painter)
{
    // The picture holds more pixels for this output than the window can show: an X11 client
    // on a scaled output of a Wayland compositor draws at the output's logical size, and the
    // compositor enlarges it. Each pixel of the window then shows the picture pixel at its
    // top-left corner, so that the output's whole part of the desktop is seen where it lies,
    // while the pointer still counts the picture's own pixels. What is drawn over the picture
    // shows wherever it lies, so that no line of the frame falls between the pixels shown.
    const qreal ratio = devicePixelRatioF();
    const QImage picture = sourcePixels((QSizeF(size()) * m_pictureRatio).toSize());
    if (picture.isNull())
        return;
    QImage beneath = picture.copy();
    m_form.drawSpanningPicture(beneath, m_origin);
    QImage shown = platform::reducedPicture(
        picture, (QSizeF(size()) * ratio).toSize(), m_pictureRatio / ratio, beneath);
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), shown);
}

void ScreenPart::forward(QMouseEvent *event)
{
    if (!m_source)
        return;
    const QPoint at = sourcePointAt(event->position());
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

QPoint ScreenPart::sourcePointAt(QPointF local) const
{
    // The pointer comes in logical pixels of this part's output, the source counts device
    // pixels. While a button is held the pointer may stand on another output, of another scale:
    // it is counted there.
    if (!m_screen) {
        const QPointF device = local * devicePixelRatioF();
        return QPoint(qFloor(device.x()), qFloor(device.y())) + m_origin;
    }
    QList<platform::OutputArea> outputs;
    double desktopRatio = 1;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const double ratio = platform::picturePixelsPerPixel(screen);
        outputs.append({ screen->geometry(), ratio });
        desktopRatio = std::max(desktopRatio, ratio);
    }
    const QPointF corner = m_screen->geometry().topLeft();
    return m_origin + platform::devicePointOf(corner + local, outputs, desktopRatio)
        - platform::devicePointOf(corner, outputs, desktopRatio);
}

void ScreenPart::mousePressEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseMoveEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseReleaseEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    claimKeyboard();
}

void ScreenPart::claimKeyboard()
{
    // Only a part in a window of its own needs it: a cover shares the form's window.
    if (!isWindow() || !isVisible() || !platform::keyboardFollowsThePointer())
        return;
    if (!m_keyboardClaim)
        m_keyboardClaim = new KeyboardClaim(this);
    m_keyboardClaim->renew();
}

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
