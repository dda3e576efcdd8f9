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
    m_areas = { { QRect(QPoint(0, 0), screen->geometry().size()), origin,
        platform::picturePixelsPerPixel(screen) } };
    setGeometry(screen->geometry());
    // The output must be chosen before the window is shown: a full-screen request goes to the
    // output the window is on.
    winId();
    windowHandle()->setScreen(screen);
    showFullScreen();
    m_repaint.start();
}

void ScreenPart::spanAll(QScreen *first, QPoint origin, double desktopRatio)
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    m_origin = origin;
    m_screen = first;
    m_areas.clear();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QPoint offset = screen->geometry().topLeft() - desktop.topLeft();
        m_areas.push_back({ screen->geometry().translated(-desktop.topLeft()),
            origin + (QPointF(offset) * desktopRatio).toPoint(),
            platform::picturePixelsPerPixel(screen) });
    }
    // No full-screen request: that would fill one output only.
    setGeometry(desktop);
    winId();
    windowHandle()->setScreen(first);
    show();
    m_repaint.start();
}

void ScreenPart::coverOn(QScreen *screen, QPoint origin)
{
    m_origin = origin;
    m_screen = screen;
    m_areas = { { QRect(QPoint(0, 0), screen->geometry().size()), origin,
        platform::picturePixelsPerPixel(screen) } };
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
    m_pointerScreen = nullptr;
    m_lastClaim.invalidate();
    hide();
}

void ScreenPart::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_source) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    for (const Area &area : m_areas) {
        const QRect wanted = event->rect().intersected(area.place);
        if (wanted.isEmpty())
            continue;
        // Each output's piece stays within its own place, also where it is drawn whole.
        painter.save();
        painter.setClipRect(area.place);
        paintArea(painter, area, wanted);
        painter.restore();
    }
}

void ScreenPart::paintArea(QPainter &painter, const Area &area, const QRect &wanted)
{
    if (area.pictureRatio > devicePixelRatioF()) {
        paintReduced(painter, area);
        return;
    }
    if (devicePixelRatioF() != 1) {
        paintDevicePixels(painter, area);
        return;
    }
    m_source->render(&painter, wanted.topLeft(),
        QRegion(wanted.translated(area.origin - area.place.topLeft())),
        QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ScreenPart::paintDevicePixels(QPainter &painter, const Area &area)
{
    // The output counts more device pixels than logical ones: the source is drawn off the
    // screen at its own pixels, and that picture goes onto the output at its device pixel
    // ratio, so that each of its pixels lands on one device pixel. The whole area is drawn each
    // time; a piece of it would start between device pixels at a ratio that is not whole.
    const qreal ratio = devicePixelRatioF();
    QImage picture = sourcePixels(area.origin, (QSizeF(area.place.size()) * ratio).toSize());
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(area.place.topLeft(), picture);
}

QImage ScreenPart::sourcePixels(QPoint origin, QSize pixels) const
{
    QImage picture(pixels, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::black);
    QPainter offScreen(&picture);
    m_source->render(&offScreen, QPoint(0, 0), QRegion(QRect(origin, pixels)),
        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void ScreenPart::paintReduced(QPainter &painter, const Area &area)
{
    // The picture holds more pixels for this output than the window can show: an X11 client
    // on a scaled output of a Wayland compositor draws at the output's logical size, and the
    // compositor enlarges it. Each pixel of the window then shows the picture pixel at its
    // top-left corner, so that the output's whole part of the desktop is seen where it lies,
    // while the pointer still counts the picture's own pixels. What is drawn over the picture
    // shows wherever it lies, so that no line of the frame falls between the pixels shown.
    const qreal ratio = devicePixelRatioF();
    const QImage picture
        = sourcePixels(area.origin, (QSizeF(area.place.size()) * area.pictureRatio).toSize());
    if (picture.isNull())
        return;
    QImage beneath = picture.copy();
    m_form.drawSpanningPicture(beneath, area.origin);
    QImage shown = platform::reducedPicture(
        picture, (QSizeF(area.place.size()) * ratio).toSize(), area.pictureRatio / ratio, beneath);
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(area.place.topLeft(), shown);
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

void ScreenPart::mouseMoveEvent(QMouseEvent *event)
{
    forward(event);
    noteOutputUnderPointer(event->globalPosition());
}

void ScreenPart::mouseReleaseEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

void ScreenPart::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_pointerScreen = QGuiApplication::screenAt(event->globalPosition().toPoint());
    claimKeyboard();
}

void ScreenPart::noteOutputUnderPointer(QPointF global)
{
    // A part over one output is entered anew on every other one; one that spans them all is
    // not, while the window system still moves the keyboard along with the pointer. Nor does
    // sway always hand on the pointer's moves over another output (seen beside an output of
    // scale 2) while it takes the keyboard there all the same: the claim is renewed as the
    // pointer moves on its own output too, now and then.
    if (m_areas.size() < 2)
        return;
    QScreen *screen = QGuiApplication::screenAt(global.toPoint());
    if (!screen)
        return;
    if (screen == m_pointerScreen && m_lastClaim.isValid()
        && m_lastClaim.elapsed() < claimRenewalMs)
        return;
    m_pointerScreen = screen;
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
    m_lastClaim.start();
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
