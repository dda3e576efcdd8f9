#include "forms/KeyboardClaim.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace forms {

namespace {

    // A place for one pixel outside the union of all outputs: above and left of its corner.
    QRect beyondEveryOutput()
    {
        QRect desktop;
        for (const QScreen *screen : QGuiApplication::screens())
            desktop = desktop.united(screen->geometry());
        return QRect(desktop.topLeft() - QPoint(2, 2), QSize(1, 1));
    }

} // namespace

KeyboardClaim::KeyboardClaim(QWidget *part)
    // A window the window manager leaves alone, as the part is: sway would place a managed one
    // on the output with the focus and show it there. It stays a window of the part's, so that
    // a modal form's rule lets it be.
    : QWidget(part, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
{
    // Only the window system's keyboard is wanted, not the X focus: the form's window keeps
    // its activation, and its key handling stays as it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void KeyboardClaim::renew()
{
    hide();
    setGeometry(beyondEveryOutput());
    show();
}

} // namespace forms
