#pragma once

#include <QObject>

namespace forms {

// The forms' keyboard, seen at their windows: a window receives each key event before its
// focused widget does, so a filter on the application that looks at key events addressed to a
// form's window sees every key once, before any control. A form with key preview gets each key
// in its key handlers first. Tab and Shift+Tab then move the focus along the form's tab order:
// the form does that itself, so that its focus handlers run at once, also before the window
// system has made the window active.
class KeyPreviewFilter : public QObject
{
    Q_OBJECT

public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace forms
