#pragma once

#include <QWidget>

namespace forms {

// A window of one pixel that stands beyond every output, shown again each time the pointer
// enters the part window it belongs to. It is for an X11 client under sway: sway's keyboard
// follows the pointer, and when the pointer moves onto another output over a window that the
// window manager leaves alone, sway gives the keyboard to that output's empty workspace; the
// X server then gets no keys at all, whatever the program grabs. sway 1.7 answers no request
// of such a window for the keyboard (an activation request only marks a managed window
// urgent), but it gives the keyboard to one that is mapped and may take it. This window is
// that one: it shows nothing on any output, and the form's keyboard grab hands the keys it
// brings to the form's own window.
class KeyboardClaim : public QWidget
{
    Q_OBJECT

public:
    // `part` is the part window whose output needs the keyboard; this window stands above it
    // for the window manager, which hands the keyboard back to `part` when this one goes.
    explicit KeyboardClaim(QWidget *part);

    // Maps the window again, so that the compositor gives it the keyboard anew.
    void renew();
};

} // namespace forms
