#pragma once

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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Form &m_form;
};

} // namespace forms
