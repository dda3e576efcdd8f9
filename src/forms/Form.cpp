#include "forms/Form.h"

#include "forms/Control.h"
#include "forms/FormWidget.h"
#include "forms/KeyCodes.h"
#include "forms/KeyPreviewFilter.h"
#include "forms/OutputParts.h"
#include "forms/PictureBox.h"
#include "forms/Screen.h"
#include "forms/WholeNumbers.h"
#include "platform/screen/Desktop.h"
#include "platform/windowsystem/RepeatedExposeFilter.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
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
    m_outputParts = std::make_unique<OutputParts>(*this, m_widget);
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
    m_outputParts.reset();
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
    m_outputParts->hide();
    endHidingForMinimise();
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
    } else if (watched == m_widget->windowHandle() && event->type() == QEvent::Expose) {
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
    if (!m_outputParts->anyShown()) {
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

bool Form::partIsActive() const { return m_outputParts->isPart(QApplication::activeWindow()); }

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
        hideForMinimise();
        break;
    case WindowState::Normal:
        endHidingForMinimise();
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

void Form::hideForMinimise()
{
    // The program minimises a window only to take it off the screen at once: the capture
    // minimises the main window before it reads the desktop. So the native window is hidden
    // rather than iconified, which window managers and compositors animate for a tenth of a
    // second to half a second (the window shrinking towards the task bar), and the desktop
    // would show that animation. The form's own state still reads minimised. A compositing
    // window manager may still animate a window that is being hidden (mutter shrinks and fades
    // it for about 100 ms); made fully transparent first, the window shows nothing of it.
    m_hiddenForMinimise = true;
    m_positionBeforeHiding = m_widget->geometry().topLeft();
    if (platform::windowOpacityIsHonoured())
        m_widget->setWindowOpacity(0.0);
    m_widget->hide();
}

void Form::endHidingForMinimise()
{
    // Whether the form comes back or is hidden for good, its window is opaque when next shown.
    if (!m_hiddenForMinimise)
        return;
    m_hiddenForMinimise = false;
    if (platform::windowOpacityIsHonoured())
        m_widget->setWindowOpacity(1.0);
    // A window manager places a window that maps again as a new one, by its own rule, unless
    // it is told where: the window comes back where it was.
    if (QWindow *window = m_widget->windowHandle()) {
        ++m_applying;
        window->setPosition(m_positionBeforeHiding);
        --m_applying;
    }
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
    // The overlay and the preview belong to the main window's task bar entry; the state is
    // given anew at each mapping, since window managers drop it when a window is hidden.
    if (!m_style.showInTaskbar && !m_widget->isVisible())
        platform::stayOutOfTaskbars(std::uintptr_t(m_widget->winId()));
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
            m_outputParts->place();
            m_outputParts->leavePointerToParts();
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
        // Shown minimised, it stays off the screen until it is put back to normal.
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
    if (m_outputParts->madeAny()) {
        if (!platform::keyboardFollowsThePointer())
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
    m_outputParts->setSpanning(control.widget(), dynamic_cast<const PictureBox *>(&control));
}

void Form::drawSpanningPicture(QImage &target, QPoint origin) const
{
    m_outputParts->drawSpanningPicture(target, origin);
}

} // namespace forms
