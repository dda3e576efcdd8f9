#pragma once

#include "forms/Form.h"

#include <QWidget>

namespace forms {

class Form;

// The Qt widget that shows a form: it passes what the user and the window system do on to the
// form, which holds the properties.
class FormWidget : public QWidget
{
    Q_OBJECT

public:
    FormWidget(Form &form, Qt::WindowFlags flags);

    // The window flags that give a form its border, buttons and presence in the task bar.
    static Qt::WindowFlags flagsFor(const Form::Style &style);

    // Brings the window to the front and asks for the focus.
    void bringToFront();
    // Takes (or gives back) the keyboard and the mouse for this window, or the keyboard only;
    // true when what was asked for is held.
    enum class Holding { KeyboardAndMouse, Keyboard };
    bool holdInput(bool hold, Holding holding = Holding::KeyboardAndMouse);
    // Makes the native window and the memory Qt paints it in, at the widget's present size, and
    // touches that memory once, so that the first showing neither allocates it nor waits for
    // the system to hand it out page by page. Nothing is shown.
    void prepareBackingStore();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Form &m_form;
};

} // namespace forms
