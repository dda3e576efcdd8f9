#include "forms/Form.h"

#include "forms/Control.h"
#include "forms/FormWidget.h"
#include "forms/KeyCodes.h"
#include "forms/KeyPreviewFilter.h"
#include "forms/PictureBox.h"
#include "forms/PictureRatio.h"
#include "forms/Screen.h"
#include "forms/ScreenPart.h"
#include "forms/SteadyRepaint.h"
#include "forms/WholeNumbers.h"
#include "platform/Desktop.h"
#include "platform/RepeatedExposeFilter.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {

    std::vector<Form *> &allForms()
    {
        static std::vector<Form *> forms;
        return forms;
    }

    int inputPauses = 0;

    // The whole desktop in device pixels, as the screen is read.
    QRect desktopPixels()
    {
        platform::RECT rect;
        platform::GetWindowRect(platform::GetDesktopWindow(), &rect);
        return QRect(0, 0, std::max(1, rect.right), std::max(1, rect.bottom));
    }

} // namespace

Form::Form(const QString &name, const Style &style, double clientWidth, double clientHeight)
    : m_name(name)
    , m_style(style)
    , m_frame(FrameInsets::of(style.border))
    , m_state(style.windowState)
{
    setObjectName(name);
    m_width = clientWidth + m_frame.horizontal();
    m_height = clientHeight + m_frame.vertical();
    m_widget = new FormWidget(*this, FormWidget::flagsFor(style));
    m_widget->setObjectName(name);
    applySize();
    allForms().push_back(this);
    KeyPreviewFilter::ensureInstalled();
}

Form::~Form()
{
    auto &forms = allForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (m_modalLoop)
        m_modalLoop->quit();
    releaseInput();
    // The parts are child widgets of the form's window: they go before it, not with it and
    // then once more.
    m_parts.clear();
    m_cover.reset();
    m_exposeFilter.reset();
    delete m_widget;
}

Form *Form::formOfWindow(const QObject *window)
{
    for (Form *form : allForms()) {
        if (form->m_widget->windowHandle() == window)
            return form;
    }
    return nullptr;
}

QWidget *Form::contentWidget() const { return m_widget; }

QWidget *Form::widget() const { return m_widget; }

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void Form::show(ShowMode mode)
{
    load();
    if (mode == ShowMode::Modal && m_modalLoop)
        return;
    m_visible = true;
    Form_Activate();
    if (!m_visible)
        return;
    showWidget(mode);
    if (mode != ShowMode::Modal)
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
}

void Form::hide()
{
    m_visible = false;
    hideScreenParts();
    m_hiddenForMinimise = false;
    releaseInput();
    ++m_applying;
    m_widget->hide();
    --m_applying;
    if (m_modalLoop)
        m_modalLoop->quit();
}

void Form::prepareShowing()
{
    // Where each output gets a window of its own, the form's own window is sized only when it
    // is placed on them.
    if (m_widget->isVisible() || platform::eachOutputNeedsAWindow())
        return;
    ++m_applying;
    if (m_state == WindowState::Maximized && m_style.border == FormBorder::None)
        m_widget->setGeometry(desktopPixels());
    m_widget->prepareBackingStore();
    --m_applying;
}

bool Form::isOnScreen() const
{
    const QWindow *window = m_widget->windowHandle();
    return window && window->isVisible() && window->isExposed();
}

QRect Form::frameRectOnScreen() const { return m_widget->frameGeometry(); }

QRect Form::clientRectOnScreen() const { return m_widget->geometry(); }

std::uintptr_t Form::nativeWindow() const
{
    return m_widget->windowHandle() ? std::uintptr_t(m_widget->windowHandle()->winId()) : 0;
}

void Form::setCaption(const QString &caption)
{
    m_caption = caption;
    // Qt puts the application's name in a title bar whose title is empty; a single blank keeps
    // an empty caption empty on the screen.
    m_widget->setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

double Form::scaleWidth() const { return std::max(0.0, m_width - m_frame.horizontal()); }

double Form::scaleHeight() const { return std::max(0.0, m_height - m_frame.vertical()); }

void Form::setLeft(double left) { move(left, m_top, m_width, m_height); }

void Form::setTop(double top) { move(m_left, top, m_width, m_height); }

void Form::setWidth(double width) { move(m_left, m_top, width, m_height); }

void Form::setHeight(double height) { move(m_left, m_top, m_width, height); }

void Form::move(double left, double top, double width, double height)
{
    const bool moved = left != m_left || top != m_top;
    const bool sized = width != m_width || height != m_height;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (moved && m_hasBeenShown) {
        ++m_applying;
        m_widget->move(
            whole(left / Screen::twipsPerPixelX()), whole(top / Screen::twipsPerPixelY()));
        --m_applying;
    }
    if (sized) {
        applySize();
        runResize();
    }
}

void Form::setWindowState(WindowState state)
{
    if (state == m_state)
        return;
    m_state = state;
    applyWindowState();
    runResize();
}

void Form::setBackColor(const QColor &color)
{
    m_backColor = color;
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, color);
    m_widget->setPalette(palette);
}

void Form::setMousePointer(MousePointer pointer)
{
    m_pointer = pointer;
    if (const auto shape = cursorShape(pointer))
        m_widget->setCursor(*shape);
    else
        m_widget->unsetCursor();
}

void Form::setIcon(const QIcon &icon) { m_widget->setWindowIcon(icon); }

void Form::registerControl(Control *control)
{
    m_controls.push_back(control);
    m_tabOrderDirty = true;
}

void Form::unregisterControl(Control *control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    if (m_activeControl == control)
        m_activeControl = nullptr;
}

void Form::watchWidget(QWidget *widget) { widget->installEventFilter(this); }

void Form::tabOrderChanged() { m_tabOrderDirty = true; }

void Form::setActiveControl(Control *control)
{
    if (control == m_activeControl)
        return;
    Control *previous = m_activeControl;
    m_activeControl = control;
    if (previous)
        emit previous->lostFocus();
    if (control)
        emit control->gotFocus();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        focusArrived(watched, static_cast<QFocusEvent *>(event)->reason());
    } else if (watched == m_widget->windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::FocusIn)) {
        // A grab succeeds only once the window is viewable; the first exposure is the moment.
        if (m_visible && m_style.holdsInput && !m_inputHeld)
            grabInput();
    }
    return QObject::eventFilter(watched, event);
}

void Form::moveFocus(bool forward)
{
    applyTabOrder();
    std::vector<Control *> order;
    for (Control *control : m_controls) {
        if (control->takesFocus() && control->tabIndex() >= 0 && control->widget()->isEnabled()
            && control->widget()->isVisibleTo(m_widget))
            order.push_back(control);
    }
    if (order.empty())
        return;
    std::stable_sort(order.begin(), order.end(),
        [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    const auto current = std::find(order.begin(), order.end(), m_activeControl);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t next = 0;
    if (current != order.end()) {
        const std::ptrdiff_t at = current - order.begin();
        next = forward ? (at + 1) % count : (at + count - 1) % count;
    }
    order[static_cast<std::size_t>(next)]->setFocus();
}

void Form::focusArrived(QObject *widget, Qt::FocusReason reason)
{
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
        [widget](const Control *control) { return control->widget() == widget; });
    if (found == m_controls.end())
        return;
    // When the window becomes active the window system hands the focus to whichever widget
    // it remembers; the form's own choice, made by the program, stands, and Qt follows it.
    // Focus the user moves (Tab, a click) arrives with another reason and is followed.
    if (reason == Qt::ActiveWindowFocusReason && m_activeControl && m_activeControl != *found
        && m_activeControl->widget() && m_activeControl->widget()->isVisibleTo(m_widget)) {
        m_activeControl->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    setActiveControl(*found);
}

void Form::userResized(const QSize &clientPixels)
{
    if (m_applying || clientPixels == this->clientPixels() || m_state != WindowState::Normal)
        return;
    m_width = clientPixels.width() * Screen::twipsPerPixelX() + m_frame.horizontal();
    m_height = clientPixels.height() * Screen::twipsPerPixelY() + m_frame.vertical();
    runResize();
}

void Form::userChangedState(Qt::WindowStates states)
{
    if (m_applying)
        return;
    // A form without a border stands full screen because the program put it there; the user
    // has no button to change that. A window manager that takes it away when another window
    // maps beside it (sway does, as the main window comes back over the overlay) has not
    // changed what the form is: its next showing is full screen again.
    if (m_style.border == FormBorder::None && m_state == WindowState::Maximized
        && !(states & Qt::WindowMinimized))
        return;
    WindowState state = WindowState::Normal;
    if (states & Qt::WindowMinimized)
        state = WindowState::Minimized;
    else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        state = WindowState::Maximized;
    // A window without a maximise button is not maximised by the user, whatever the window
    // manager offers (some draw the button regardless): it goes back to its normal size.
    if (state == WindowState::Maximized && !m_style.maxButton
        && m_style.border != FormBorder::None) {
        ++m_applying;
        m_widget->showNormal();
        --m_applying;
        state = WindowState::Normal;
    }
    if (state == m_state)
        return;
    m_state = state;
    runResize();
}

void Form::userMoved(const QPoint &framePosition)
{
    if (m_applying || m_state != WindowState::Normal || !m_widget->isVisible())
        return;
    m_left = framePosition.x() * Screen::twipsPerPixelX();
    m_top = framePosition.y() * Screen::twipsPerPixelY();
}

void Form::deactivated()
{
    // A form that is being hidden loses the activation too; that is no event of its own.
    if (!m_visible)
        return;
    const bool hasParts = std::any_of(m_parts.begin(), m_parts.end(),
        [](const std::unique_ptr<ScreenPart> &part) { return part->isVisible(); });
    if (!hasParts) {
        Form_Deactivate();
        return;
    }
    // Nor does a press on the form's part window on another output take the activation from
    // the form: the user is still working on it. The window system may first leave no window
    // active and name the part a moment later, so the form looks again once the events that
    // came with the deactivation have been handled.
    if (partIsActive())
        return;
    QTimer::singleShot(0, m_widget, [this] {
        if (m_visible && !m_widget->isActiveWindow() && !partIsActive())
            Form_Deactivate();
    });
}

bool Form::partIsActive() const
{
    const QWidget *active = QApplication::activeWindow();
    return active
        && std::any_of(m_parts.begin(), m_parts.end(),
            [active](const std::unique_ptr<ScreenPart> &part) { return part.get() == active; });
}

void Form::closeRequested(QCloseEvent *event)
{
    int cancel = 0;
    Form_QueryUnload(cancel, event->spontaneous() ? UnloadMode::ControlMenu : UnloadMode::Code);
    if (cancel)
        return;
    hide();
    emit unloadRequested();
}

void Form::previewKey(QKeyEvent *event)
{
    int keyCode = virtualKeyCode(event->key());
    if (keyCode != 0)
        Form_KeyDown(keyCode, shiftState(event->modifiers()));
    int character = characterCode(event->key(), event->text());
    if (character != 0)
        Form_KeyPress(character);
}

QSize Form::clientPixels() const
{
    return QSize(std::max(1, whole(scaleWidth() / Screen::twipsPerPixelX())),
        std::max(1, whole(scaleHeight() / Screen::twipsPerPixelY())));
}

void Form::applySize()
{
    ++m_applying;
    if (m_style.border == FormBorder::FixedToolWindow)
        m_widget->setFixedSize(clientPixels());
    else
        m_widget->resize(clientPixels());
    --m_applying;
}

void Form::applyWindowState()
{
    // A hidden form only remembers its state; showing it applies the state.
    if (!m_visible || (!m_widget->isVisible() && !m_hiddenForMinimise))
        return;
    ++m_applying;
    switch (m_state) {
    case WindowState::Minimized:
        // Without a window manager nothing iconifies a window, so minimising hides it instead:
        // either way it leaves the screen.
        if (platform::windowManagerIconifies()) {
            m_widget->showMinimized();
        } else {
            m_hiddenForMinimise = true;
            m_widget->hide();
        }
        break;
    case WindowState::Normal:
        m_hiddenForMinimise = false;
        m_widget->showNormal();
        m_widget->bringToFront();
        break;
    case WindowState::Maximized:
        if (m_style.border == FormBorder::None)
            m_widget->showFullScreen();
        else
            m_widget->showMaximized();
        break;
    }
    --m_applying;
}

void Form::applyTabOrder()
{
    if (!m_tabOrderDirty)
        return;
    m_tabOrderDirty = false;
    std::vector<Control *> order;
    for (Control *control : m_controls) {
        if (control->takesFocus() && control->tabIndex() >= 0)
            order.push_back(control);
    }
    std::stable_sort(order.begin(), order.end(),
        [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void Form::showWidget(ShowMode mode)
{
    applyTabOrder();
    // Modality can only change while the window is hidden.
    if (!m_widget->isVisible())
        m_widget->setWindowModality(mode == ShowMode::Modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!m_hasBeenShown)
        placeAtStartUp();
    ++m_applying;
    switch (m_state) {
    case WindowState::Maximized:
        if (m_style.border == FormBorder::None) {
            // Without a window manager a full-screen request alone leaves a default-sized
            // window, so the desktop's geometry is given first.
            const QRect desktop = desktopPixels();
            m_widget->setGeometry(desktop);
            m_width = desktop.width() * Screen::twipsPerPixelX();
            m_height = desktop.height() * Screen::twipsPerPixelY();
            placeOnOutputs();
            leavePointerToParts();
            // A window manager fullscreens a window onto the monitor it stands on unless told
            // to span them all; the window covers the whole desktop.
            const auto window = std::uintptr_t(m_widget->winId());
            platform::fullScreenOnAllMonitors(window, false);
            m_widget->showFullScreen();
            platform::fullScreenOnAllMonitors(window, true);
        } else {
            m_widget->showMaximized();
        }
        break;
    case WindowState::Minimized:
        if (platform::windowManagerIconifies())
            m_widget->showMinimized();
        else
            m_hiddenForMinimise = true;
        break;
    case WindowState::Normal:
        m_widget->show();
        break;
    }
    if (m_widget->isVisible())
        m_widget->bringToFront();
    --m_applying;
    // Only now is there a native window; its first mapping is still to be seen. A second put of
    // the whole window costs as much as the first only for a window the size of the screen; the
    // other windows are small, and are resized and restored by the window manager while they
    // map, so they keep Qt's own handling of every Expose.
    if (!m_exposeFilter && m_state == WindowState::Maximized && m_style.border == FormBorder::None)
        m_exposeFilter = platform::RepeatedExposeFilter::install(m_widget->windowHandle());
    m_hasBeenShown = true;
    if (m_style.holdsInput)
        grabInput();
}

void Form::placeOnOutputs()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect desktop;
    // The desktop's pixels are device pixels of the output with the most of them per logical
    // pixel; the outputs' logical positions are counted in those.
    qreal ratio = 1;
    for (const QScreen *screen : screens) {
        desktop = desktop.united(screen->geometry());
        ratio = std::max(ratio, picturePixelsPerPixel(screen));
    }
    if (!m_spanning || !platform::eachOutputNeedsAWindow() || (screens.size() < 2 && ratio == 1))
        return;
    QScreen *first = QGuiApplication::primaryScreen();
    for (QScreen *screen : screens) {
        if (screen->geometry().topLeft() == desktop.topLeft())
            first = screen;
    }
    // sway full-screens the form's own window on the output that has the focus, which need
    // not be the one asked for. Under X11 every output therefore gets a part window, which
    // stands where it asks and above the form's window, wherever that went.
    const bool partOnEveryOutput = QGuiApplication::platformName() == QLatin1String("xcb");
    m_widget->winId();
    // Elsewhere the form's own window stands full screen on the first output only. Qt moves a
    // window to the output that holds the middle of its geometry, and the whole desktop's
    // middle may lie on another output: the window takes the first output's place and size.
    if (!partOnEveryOutput) {
        ++m_applying;
        m_widget->setGeometry(first->geometry());
        --m_applying;
    }
    m_widget->windowHandle()->setScreen(first);
    // The spanning widget's point that shows the desktop's top-left corner.
    const QPoint corner = -m_spanning->mapTo(m_widget, QPoint(0, 0));
    if (first->devicePixelRatio() != 1) {
        if (!m_cover)
            m_cover = std::make_unique<ScreenPart>(*this, m_spanning, ScreenPart::Kind::Cover);
        m_cover->coverOn(first, corner);
    }
    std::size_t next = 0;
    for (QScreen *screen : screens) {
        if (screen == first && !partOnEveryOutput)
            continue;
        if (next == m_parts.size())
            m_parts.push_back(std::make_unique<ScreenPart>(*this, m_spanning));
        const QPointF offset = QPointF(screen->geometry().topLeft() - desktop.topLeft()) * ratio;
        m_parts[next++]->showOn(screen, corner + offset.toPoint());
    }
    // The parts repaint on a steady beat; the form's own window, full screen on the first
    // output, does the same, so that sway composes it into that output's screen copies.
    if (!partOnEveryOutput && next > 0) {
        if (!m_ownRepaint)
            m_ownRepaint = std::make_unique<SteadyRepaint>(m_widget);
        m_ownRepaint->start();
    }
}

void Form::leavePointerToParts()
{
    // An X11 client under Xwayland has a part on every output, which the compositor draws above
    // the form's window. The X server, though, hands the pointer to the window on top of its
    // own stacking, and the window manager raises the form's window there when it gives it the
    // focus: the form's window would take the presses meant for the part over it, in its own
    // pixels, which on a scaled output are not the picture's. It lets the pointer through to
    // the part instead; the keyboard is not concerned.
    const bool parts = std::any_of(m_parts.begin(), m_parts.end(),
        [](const std::unique_ptr<ScreenPart> &part) { return part->isVisible(); });
    QWindow *window = m_widget->windowHandle();
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->setFlag(Qt::WindowTransparentForInput, parts);
}

void Form::drawSpanningPicture(QImage &target, QPoint origin) const
{
    if (!m_spanningBox)
        return;
    const QImage picture = m_spanningBox->image();
    if (picture.isNull())
        return;
    // The box's picture starts inside its border.
    const int border = m_spanningBox->borderPixels();
    QPainter painter(&target);
    painter.drawImage(QPoint(border, border) - origin, picture);
}

void Form::hideScreenParts()
{
    for (const std::unique_ptr<ScreenPart> &part : m_parts)
        part->hidePart();
    if (m_cover)
        m_cover->hidePart();
    if (m_ownRepaint)
        m_ownRepaint->stop();
}

void Form::placeAtStartUp()
{
    if (m_style.startUpPosition != StartUpPosition::CenterScreen)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const double outerWidth = m_width / Screen::twipsPerPixelX();
    const double outerHeight = m_height / Screen::twipsPerPixelY();
    const int x = area.x() + whole((area.width() - outerWidth) / 2);
    const int y = area.y() + whole((area.height() - outerHeight) / 2);
    m_left = x * Screen::twipsPerPixelX();
    m_top = y * Screen::twipsPerPixelY();
    ++m_applying;
    m_widget->move(x, y);
    --m_applying;
}

void Form::grabInput()
{
    if (inputPauses > 0 || !m_widget->windowHandle())
        return;
    // A pointer grab would send the pointer over the other outputs' parts to this window,
    // outside its own area, where no control takes it. Wayland has no grabs at all. An X11
    // client under Xwayland keeps the keyboard grab, though: the compositor hands the keyboard
    // to the output the pointer moves onto, which takes it from this window, and a press on a
    // part there gives it back to X, but to no window in particular; the grab keeps the keys
    // with this window.
    FormWidget::Holding holding = FormWidget::Holding::KeyboardAndMouse;
    if (!m_parts.empty()) {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        holding = FormWidget::Holding::Keyboard;
    }
    // The grabs succeed only once the window is viewable; the first exposure retries them.
    m_widget->windowHandle()->removeEventFilter(this);
    m_widget->windowHandle()->installEventFilter(this);
    m_inputHeld = m_widget->holdInput(true, holding);
}

void Form::releaseInput()
{
    if (m_widget && m_inputHeld)
        m_widget->holdInput(false);
    m_inputHeld = false;
}

void Form::runResize() { Form_Resize(); }

Form::InputPause::InputPause()
{
    ++inputPauses;
    for (Form *form : allForms()) {
        if (form->m_inputHeld) {
            form->releaseInput();
        }
    }
}

Form::InputPause::~InputPause()
{
    if (--inputPauses > 0)
        return;
    for (Form *form : allForms()) {
        if (form->m_visible && form->m_style.holdsInput && !form->m_inputHeld)
            form->grabInput();
    }
}

void Form::setSpanningControl(const Control &control)
{
    m_spanning = control.widget();
    m_spanningBox = dynamic_cast<const PictureBox *>(&control);
}

} // namespace forms
