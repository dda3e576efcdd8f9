#pragma once

#include <QObject>

namespace forms {

// Key preview: a window receives each key event before its focused widget does, so a filter on
// the application that looks at key events addressed to a form's window sees every key once,
// before any control, and hands it to the form's key handlers.
class KeyPreviewFilter : public QObject
{
    Q_OBJECT

public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace forms
