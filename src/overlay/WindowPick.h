#pragma once

#include "forms/Image.h"
#include "forms/Shape.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class frmFullScr;
struct Snap;

namespace overlay {

// Picking a window: the windows that were on the screen when the desktop was frozen, with their
// stacking order and their outer rectangles, stand behind the picture. While the pick is on, the
// topmost window under the pointer is outlined, and a left click makes the frame exactly that
// window's rectangle, cut to the screen, and ends the pick; the keys and handles then adjust the
// frame as usual. Where the desktop gave no window places, asking for the pick shows a short
// note in the readout's place instead, and nothing else changes.
class WindowPick
{
public:
    WindowPick(frmFullScr &overlay, Snap &selection);

    // The windows of the capture now shown, topmost first; nothing where the desktop gave none.
    void setWindows(const std::optional<QList<QRect>> &windows);

    bool isOn() const { return m_on; }
    // Switches the pick on, outlining the window under `pointer` where that is known, or off.
    void toggle(std::optional<QPoint> pointer);
    void pointerAt(QPoint point);
    // A press of `button` (1 left, 2 right, 4 middle) at `point` of the picture while no gesture
    // is in progress. While the pick is on it takes every such press: the left button picks the
    // window there, if there is one, and any button ends the pick. Returns whether it took it.
    bool press(int button, QPoint point);
    // Ends the pick, as at the end of a capture.
    void end();

    bool noteShown() const { return m_note.isVisible(); }
    void hideNote();
    // What the note says.
    static QString noteText();

    const forms::Shape &outline() const { return m_outline; }
    const forms::Image &note() const { return m_note; }

private:
    QRect screen() const;
    void outlineAt(std::optional<QPoint> point);

    frmFullScr &m_overlay;
    Snap &m_selection;
    forms::Shape m_outline;
    forms::Image m_note;
    std::optional<QList<QRect>> m_windows;
    bool m_on = false;
};

} // namespace overlay
