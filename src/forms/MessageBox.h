#pragma once

#include <QString>

#include <functional>

namespace forms {

// Message-box style values: buttons in the low bits, the icon above them.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbInformation = 64;
inline constexpr int vbOK = 1;

struct MessageBoxRequest
{
    QString text; // with line breaks as "\n"
    int style = vbOKOnly;
    QString title;
};

// Shows a modal message box and returns the button pressed (only OK exists: vbOK). CR LF pairs
// in the text become line breaks; an empty title means the application's title.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

// Tests answer message boxes themselves; an empty handler restores the real box.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace forms
