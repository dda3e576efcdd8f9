#pragma once

#include <QPoint>

#include <memory>
#include <vector>

class QImage;
class QWidget;

namespace forms {

class Form;
class PictureBox;
class ScreenPart;
class SteadyRepaint;

// The windows over which a form that covers the whole desktop spreads, where one window cannot
// span several outputs (Wayland, and an X11 client under Xwayland): the form's own window
// stands on the output at the desktop's top-left corner, and a part window on each other one
// shows the part of the form's spanning control that lies there.
class OutputParts
{
public:
    OutputParts(Form &form, QWidget *window);
    ~OutputParts();

    OutputParts(const OutputParts &) = delete;
    OutputParts &operator=(const OutputParts &) = delete;

    // The widget that spans the desktop, and the picture box it is, if it is one.
    void setSpanning(QWidget *widget, const PictureBox *box);

    // Puts the form's window on its output and a part on every other one, where that is
    // needed; elsewhere nothing changes.
    void place();
    // Where parts cover the form's window, lets the pointer through it to them.
    void leavePointerToParts();
    void hide();

    // Whether part windows have ever been made: the form's input is then held differently.
    bool madeAny() const { return !m_parts.empty(); }
    bool anyShown() const;
    // Whether `active` is one of the part windows.
    bool isPart(const QWidget *active) const;

    // Draws what has been copied onto the spanning control, without the shapes and controls
    // drawn over it, into `target`, whose top-left pixel shows the point `origin` of the
    // control's widget. `target` stays as it is where the control holds no such picture.
    void drawSpanningPicture(QImage &target, QPoint origin) const;

private:
    Form &m_form;
    QWidget *m_window;
    QWidget *m_spanning = nullptr;
    const PictureBox *m_spanningBox = nullptr;
    std::vector<std::unique_ptr<ScreenPart>> m_parts;
    std::unique_ptr<ScreenPart> m_cover;
    // Repaints the form's own window while its parts stand on the other outputs of a Wayland
    // desktop.
    std::unique_ptr<SteadyRepaint> m_ownRepaint;
};

} // namespace forms
