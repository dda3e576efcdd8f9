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
    changed();
    return true;
}

void SizeTyping::end()
{
    if (!isTyping())
        return;
    m_typed.clear();
    // A complete size has laid the frame out already, and the readout shows its size.
    if (!m_taken)
        m_overlay.PlaceFrame();
    m_taken = false;
}

void SizeTyping::changed()
{
    m_taken = false;
    if (!isTyping()) {
        // Everything typed has been taken back.
        m_overlay.PlaceFrame();
        return;
    }
    if (const std::optional<QSize> size = m_typed.size()) {
        const QSize desktop(int(m_overlay.pic.scaleWidth()), int(m_overlay.pic.scaleHeight()));
        TypedSize::apply(*size, desktop, m_selection);
        m_overlay.PlaceFrame();
        m_taken = true;
        return;
    }
    m_overlay.lblSize.setCaption(m_typed.readoutText());
}

} // namespace overlay
