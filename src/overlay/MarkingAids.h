#pragma once

#include "overlay/Loupe.h"
#include "overlay/SizeTyping.h"
#include "overlay/WindowPick.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class frmFullScr;
struct Snap;

namespace overlay {

// The three aids to marking exactly, beyond the overlay's own keys, mouse and handles: the loupe
// (key Z, and C to copy the colour it shows), picking a window (key W) and typing the size
// (digits, "x" or "*", digits). Each is off until the user asks for it, and none of their keys is
// one the overlay uses otherwise, so with the aids unused the overlay behaves as it always did.
// The overlay's handlers hand the aids each key and pointer event first, from one place each.
class MarkingAids
{
public:
    MarkingAids(frmFullScr &overlay, Snap &selection);

    // A key going down: true when it was the aids' own and is to do nothing else.
    bool keyDown(int keyCode, int shift);
    // A typed character: true when it was the aids' own.
    bool keyPress(int character);
    // After the keys have moved the current corner: the loupe shows that corner.
    void cornerMoved();
    // After the frame, the handles and the readout have been laid out.
    void framePlaced();
    // The pointer is at (x, y) of the picture.
    void pointerAt(float x, float y);
    // A press at (x, y) of the picture: true when the aids took it and the overlay is to do
    // nothing with it.
    bool pressAt(int button, float x, float y);

    // The capture's windows, taken with the frozen picture.
    void setWindows(const std::optional<QList<QRect>> &windows);
    // The overlay has come up for a capture, or is going away.
    void activated();
    void leaving();

    const Loupe &loupe() const { return m_loupe; }
    const WindowPick &windowPick() const { return m_pick; }
    const SizeTyping &sizeTyping() const { return m_typing; }

private:
    // The current handle's corner.
    QPoint currentCorner() const;

    frmFullScr &m_overlay;
    Snap &m_selection;
    Loupe m_loupe;
    WindowPick m_pick;
    SizeTyping m_typing;
    // Where the pointer was last seen on the picture in this capture.
    std::optional<QPoint> m_pointer;
};

} // namespace overlay
