#include "forms/MessageBox.h"

#include "forms/Application.h"
#include "forms/Form.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

namespace {

    MessageBoxHandler handler;

    int showRealBox(const MessageBoxRequest &request)
    {
        // Owned by the window in front, so that the window manager keeps the box above it, also
        // above a full-screen window.
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        QMessageBox box(owner);
        box.setWindowTitle(request.title);
        box.setText(request.text);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(
            (request.style & vbInformation) ? QMessageBox::Information : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        // A form that holds the keyboard and the mouse would keep them from the box.
        Form::InputPause pause;
        box.exec();
        return vbOK;
    }

} // namespace

int MsgBox(const QString &prompt, int style, const QString &title)
{
    MessageBoxRequest request;
    request.text = QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    request.style = style;
    request.title = title.isEmpty() ? Application::title() : title;
    return handler ? handler(request) : showRealBox(request);
}

void setMessageBoxHandler(MessageBoxHandler newHandler) { handler = std::move(newHandler); }

} // namespace forms
