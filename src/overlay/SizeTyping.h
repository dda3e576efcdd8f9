#pragma once

#include "overlay/TypedSize.h"

#include <QString>

class frmFullScr;
struct Snap;

namespace overlay {

// Typing the frame's size on the overlay: digits start it, the readout shows what is typed, and
// as soon as both numbers are complete the frame takes that size, its top-left corner kept where
// it is and the frame kept on the screen. Any key that does not belong to the size ends the
// typing and then does what it always does.
class SizeTyping
{
public:
    SizeTyping(frmFullScr &overlay, Snap &selection);

    bool isTyping() const { return !m_typed.isEmpty(); }
    const TypedSize &typed() const { return m_typed; }

    // A key going down (a virtual-key code). True for the keys that type the size while it is
    // being typed: they do nothing else. Any other key ends the typing first and returns false.
    bool keyDown(int keyCode);
    // A typed character. True when it typed or edited the size.
    bool keyPress(int character);
    // Ends the typing; the readout shows the frame's size again.
    void end();
    // The frame has been laid out: while the size is incomplete, the readout goes on showing
    // what is typed.
    void framePlaced();

    // True when the frame took the typed size at the last character, so that the readout shows
    // the frame's size; false while it shows the incomplete text.
    bool sizeTaken() const { return m_taken; }

private:
    void showTyped();

    frmFullScr &m_overlay;
    Snap &m_selection;
    TypedSize m_typed;
    bool m_taken = false;
    // The readout shows the typed text in place of m_frameCaption.
    bool m_showsTyped = false;
    QString m_frameCaption;
};

} // namespace overlay
