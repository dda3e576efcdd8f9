#pragma once

#include "forms/Container.h"
#include "forms/FrameInsets.h"
#include "forms/MousePointer.h"
#include "forms/PropertyValues.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QCloseEvent;
class QEventLoop;
class QImage;
class QKeyEvent;
class QWidget;

namespace platform {
class RepeatedExposeFilter;
}

namespace forms {

class Control;
class FormWidget;
class OutputParts;
class ScreenPart;

// Why a form is asked to close, as its close-request handler is told.
enum class UnloadMode { ControlMenu = 0, Code = 1 };

// A top-level window of the program. It holds its own properties in twips: Width and Height are
// its outer size with the fixed frame model, ScaleWidth and ScaleHeight its client area, which is
// exactly the client area of the Qt widget that shows it. Size and window-state changes made by
// code run Form_Resize at once, nested inside the statement that made them; the same changes made
// by the user arrive through Qt and run the same handler.
class Form : public QObject, public Container
{
    Q_OBJECT

public:
    struct Style
    {
        FormBorder border = FormBorder::Sizable;
        bool minButton = true;
        bool maxButton = true;
        bool showInTaskbar = true;
        // The form's key handlers see every key before the control that has the focus.
        bool keyPreview = false;
        // While shown the form holds the keyboard and the mouse, so that no key or click reaches
        // another window and window-manager shortcuts reach the form.
        bool holdsInput = false;
        StartUpPosition startUpPosition = StartUpPosition::WindowsDefault;
        WindowState windowState = WindowState::Normal;
        ScaleMode scaleMode = ScaleMode::Twips;
    };

    ~Form() override;

    // Container.
    Form &form() override { return *this; }
    ScaleMode scaleMode() const override { return m_style.scaleMode; }

    // Runs Form_Load once; showing a form that is not loaded loads it first.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Makes the form visible and runs Form_Activate before anything is painted: a form that its
    // activation hides never reaches the screen. Shown modally, the call returns only once the
    // form is hidden again.
    void show(ShowMode mode = ShowMode::Modeless);
    void hide();
    // Does now, while the form is hidden, what showing it would do first: its window is made at
    // the size showing gives it, with the memory it is painted in. For a large window that
    // memory takes a while to hand out, which the caller may hide in a wait of its own.
    void prepareShowing();
    bool isVisible() const { return m_visible; }
    bool isShowingModally() const { return m_modalLoop != nullptr; }
    // Whether the form has ever been on the screen.
    bool hasBeenShown() const { return m_hasBeenShown; }
    // Whether the window system reports the window on the screen right now.
    bool isOnScreen() const;
    // The window with the window manager's frame around it, in pixels of the desktop, as the
    // window system last reported it.
    QRect frameRectOnScreen() const;
    // The client area alone, in pixels of the desktop.
    QRect clientRectOnScreen() const;
    // The native id of the window, 0 while it has none.
    std::uintptr_t nativeWindow() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double scaleWidth() const;
    double scaleHeight() const;
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    // Moves and sizes in one step: one resize, however many of the values changed.
    void move(double left, double top, double width, double height);

    WindowState windowState() const { return m_state; }
    void setWindowState(WindowState state);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    MousePointer mousePointer() const { return m_pointer; }
    void setMousePointer(MousePointer pointer);
    void setIcon(const QIcon &icon);

    const Style &style() const { return m_style; }

    // The control whose widget spans the whole desktop on a full-screen form. Where one window
    // cannot span several outputs, the form shows the parts of it that lie on the other
    // outputs in windows of their own, which hand their input on to the form.
    //
    // The spanning form is one part of this layer, in these files: OutputParts places the form's
    // window and a ScreenPart on each output that needs one; ScreenPart shows its piece of the
    // spanning control and hands input on; SteadyRepaint redraws the form's window and each part
    // on a steady beat; KeyboardClaim takes the keyboard back where the pointer enters a part.
    // What the window system answers for them is in platform/windowsystem/WindowSystem.h, the
    // output geometry they count with in platform/screen/ (PictureRatio, OutputPoint,
    // PictureReduction).
    void setSpanningControl(const Control &control);
    Control *activeControl() const { return m_activeControl; }

    // Bookkeeping for the controls on this form.
    void registerControl(Control *control);
    void unregisterControl(Control *control);
    void watchWidget(QWidget *widget);
    void tabOrderChanged();
    // Makes `control` the one with the focus, running the old one's LostFocus and the new one's
    // GotFocus at once. Nothing runs when it already has the focus.
    void setActiveControl(Control *control);

    // While an object of this kind lives, no form holds the keyboard and the mouse, so that a
    // message box shown over a form that holds them can be answered.
    class InputPause
    {
    public:
        InputPause();
        ~InputPause();
        InputPause(const InputPause &) = delete;
        InputPause &operator=(const InputPause &) = delete;
    };

signals:
    // A close request that Form_QueryUnload did not cancel: whoever owns the form unloads it.
    void unloadRequested();

protected:
    Form(const QString &name, const Style &style, double clientWidth, double clientHeight);

    virtual void Form_Load() { }
    virtual void Form_Activate() { }
    // The shown form is no longer the active window: another window, a message box for one,
    // has taken the keyboard.
    virtual void Form_Deactivate() { }
    virtual void Form_Resize() { }
    virtual void Form_QueryUnload([[maybe_unused]] int &cancel, [[maybe_unused]] UnloadMode mode) {
    }
    virtual void Form_KeyDown([[maybe_unused]] int &keyCode, [[maybe_unused]] int shift) { }
    virtual void Form_KeyPress([[maybe_unused]] int &keyAscii) { }

    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *contentWidget() const override;

private:
    friend class FormWidget;
    friend class KeyPreviewFilter;
    friend class Control;
    friend class ScreenPart;
    friend struct TestingWidgets;

    // The form's window.
    QWidget *widget() const;

    // The form whose window is `window`, if any.
    static Form *formOfWindow(const QObject *window);
    // Moves the focus to the next (or previous) control in the tab order, as Tab does.
    void moveFocus(bool forward);

    // Called by the widget for what the user and the window system do.
    void userResized(const QSize &clientPixels);
    void userChangedState(Qt::WindowStates states);
    void userMoved(const QPoint &framePosition);
    void deactivated();
    // Whether the active window is one of this form's part windows on another output.
    bool partIsActive() const;
    void closeRequested(QCloseEvent *event);
    void previewKey(QKeyEvent *event);
    void focusArrived(QObject *widget, Qt::FocusReason reason);

    QSize clientPixels() const;
    void applySize();
    void applyWindowState();
    void hideForMinimise();
    void endHidingForMinimise();
    void applyTabOrder();
    void showWidget(ShowMode mode);
    void placeAtStartUp();
    void grabInput();
    void releaseInput();
    // Draws what has been copied onto the spanning control, without the shapes and controls
    // drawn over it, into `target`, whose top-left pixel shows the point `origin` of the
    // control's widget. `target` stays as it is where the control holds no such picture.
    void drawSpanningPicture(QImage &target, QPoint origin) const;
    void runResize();

    QString m_name;
    Style m_style;
    FrameInsets m_frame;
    FormWidget *m_widget = nullptr;
    QString m_caption;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    WindowState m_state = WindowState::Normal;
    QColor m_backColor;
    MousePointer m_pointer = MousePointer::Default;
    bool m_loaded = false;
    bool m_visible = false;
    bool m_hasBeenShown = false;
    // The native window is hidden because the program minimised the form.
    bool m_hiddenForMinimise = false;
    QPoint m_positionBeforeHiding;
    bool m_tabOrderDirty = true;
    bool m_inputHeld = false;
    int m_applying = 0;
    QEventLoop *m_modalLoop = nullptr;
    std::vector<Control *> m_controls;
    // The form's windows on the other outputs, where one window cannot span them all.
    std::unique_ptr<OutputParts> m_outputParts;
    std::unique_ptr<platform::RepeatedExposeFilter> m_exposeFilter;
    Control *m_activeControl = nullptr;
};

} // namespace forms
