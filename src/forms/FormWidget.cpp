#include "forms/FormWidget.h"

#include "forms/Form.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace forms {

FormWidget::FormWidget(Form &form, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_form(form)
{
    setAutoFillBackground(true);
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
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    // The form decides: its close-request handler runs and the form hides or unloads itself.
    // Qt never closes the window on its own, so that no "last window closed" ends the program.
    event->ignore();
    m_form.closeRequested(event);
}

} // namespace forms
