#pragma once

#include "forms/SteadyRepaint.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

class QScreen;

namespace forms {

class Form;
class KeyboardClaim;

// One more window of a form that covers the whole desktop, for a window system on which the
// form's own window cannot span several outputs (Wayland: each full-screen window fills one
// output). It stands full screen on its own output, or over all of them at once where the window
// system lets a window stand anywhere, and shows the part of the form's spanning control that
// lies there; it hands every key and mouse event on to the form's own widgets, so that the form
// behaves as one window across all outputs.
class ScreenPart : public QWidget
{
    Q_OBJECT

public:
    // A window of its own for another output, or a cover over the form's own window, for an
    // output whose device pixels are smaller than its logical ones: there the form's own
    // drawing would show every picture pixel on several device pixels.
    enum class Kind { Window, Cover };

    // `source` is the control's widget that spans the desktop. The origins below are the points
    // of it, in its pixels, that this part's top-left corner shows.
    ScreenPart(Form &form, QWidget *source, Kind kind = Kind::Window);

    void showOn(QScreen *screen, QPoint origin);
    // Stands over every output at once, its top-left corner on the desktop's, which lies on
    // `first`: the window system places it where it asks and draws it on every output it
    // covers. `origin` is the source point at the desktop's corner, and the outputs lie at
    // their logical places scaled by `desktopRatio` in the source.
    void spanAll(QScreen *first, QPoint origin, double desktopRatio);
    // Covers the form's window, which stands full screen on `screen`.
    void coverOn(QScreen *screen, QPoint origin);
    void hidePart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A piece of this part that shows one output: its place in the part, the source point at
    // its top-left corner, and how many source pixels one logical pixel of the output counts.
    struct Area
    {
        QRect place;
        QPoint origin;
        double pictureRatio = 1;
    };

    // Hands a mouse event on to the source's widget under it, or to the one holding the press.
    void forward(QMouseEvent *event);
    void forwardKey(QKeyEvent *event);
    // Brings the keyboard back to the program where the window system may have given it to
    // this part's output when the pointer came onto it.
    void claimKeyboard();
    // Claims it where the pointer has moved onto another output within this part.
    void noteOutputUnderPointer(QPointF global);
    void paintArea(QPainter &painter, const Area &area, const QRect &wanted);
    // Draws the source one of its pixels on each device pixel of the area's output.
    void paintDevicePixels(QPainter &painter, const Area &area);
    // Draws the source reduced to the area's pixels, where the output has fewer of them than
    // the picture.
    void paintReduced(QPainter &painter, const Area &area);

    // The source drawn off the screen at its own pixels, `pixels` of them from `origin` on.
    QImage sourcePixels(QPoint origin, QSize pixels) const;

    // The point of the source, in its pixels, under the point `local` of this part.
    QPoint sourcePointAt(QPointF local) const;

    Form &m_form;
    QPointer<QWidget> m_source;
    QPoint m_origin;
    // The output this part stands on, or where it spans them all, the one at its top-left
    // corner.
    QPointer<QScreen> m_screen;
    std::vector<Area> m_areas;
    // The output the pointer last moved on, while this part spans several, and when the
    // keyboard was last claimed.
    QPointer<QScreen> m_pointerScreen;
    QElapsedTimer m_lastClaim;
    // How often a part over every output claims the keyboard again while the pointer moves.
    static constexpr qint64 claimRenewalMs = 500;
    // The widget that got the press receives every move and the release, as Qt's implicit
    // grab does for a single window.
    QPointer<QWidget> m_pressed;
    // The source changes without telling: the frame, handles and readout move while the user
    // marks. Repainting on a steady beat while shown keeps this part in step, and has sway
    // compose it into its screen copies.
    SteadyRepaint m_repaint;
    // Made on first need; a window of this part's.
    KeyboardClaim *m_keyboardClaim = nullptr;
};

} // namespace forms
