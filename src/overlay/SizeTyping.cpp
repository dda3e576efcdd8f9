#include "overlay/SizeTyping.h"

#include "forms/KeyCodes.h"
#include "overlay/frmFullScr.h"
#include "snap/Snap.h"

namespace overlay {

namespace {

    // The keys whose characters type the size, and the modifier keys held to type them ("*"
    // is Shift and 8 on many keyboards).
    bool typesTheSize(int keyCode)
    {
        using namespace forms::KeyCode;
        return (keyCode >= '0' && keyCode <= '9') || keyCode == 'X' || keyCode == Back
            || keyCode == Shift || keyCode == Control || keyCode == Menu;
    }

} // namespace

SizeTyping::SizeTyping(frmFullScr &overlay, Snap &selection)
    : m_overlay(overlay)
    , m_selection(selection)
{
}

bool SizeTyping::keyDown(int keyCode)
{
    if (!isTyping())
        return false;
    if (typesTheSize(keyCode))
        return true;
    end();
    return false;
}

bool SizeTyping::keyPress(int character)
{
    if (character == forms::KeyCode::Back) {
        if (!isTyping())
            return false;
        m_typed.erase();
    } else if (character <= 0 || character > 0xffff || !m_typed.type(QChar(character))) {
        return false;
    }
    if (!isTyping()) {
        // Everything typed has been taken back.
        end();
        return true;
    }
    if (const std::optional<QSize> size = m_typed.size()) {
        const QSize desktop(int(m_overlay.pic.scaleWidth()), int(m_overlay.pic.scaleHeight()));
        TypedSize::apply(*size, desktop, m_selection);
        m_taken = true;
        m_overlay.PlaceFrame();
        return true;
    }
    m_taken = false;
    showTyped();
    return true;
}

void SizeTyping::end()
{
    // Only the readout changes back: the frame shows what it showed while the size was typed,
    // also in the middle of a gesture, and that is what ENTER takes.
    if (m_showsTyped)
        m_overlay.lblSize.setCaption(m_frameCaption);
    m_showsTyped = false;
    m_typed.clear();
    m_taken = false;
}

void SizeTyping::framePlaced()
{
    // The layout has just written the frame's size into the readout.
    m_showsTyped = false;
    if (isTyping() && !m_taken)
        showTyped();
}

void SizeTyping::showTyped()
{
    if (!m_showsTyped)
        m_frameCaption = m_overlay.lblSize.caption();
    m_showsTyped = true;
    m_overlay.lblSize.setCaption(m_typed.readoutText());
}

} // namespace overlay
