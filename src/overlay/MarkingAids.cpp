#include "overlay/MarkingAids.h"

#include "forms/WholeNumbers.h"
#include "overlay/HandleFields.h"
#include "overlay/frmFullScr.h"
#include "platform/screen/OutputPlaces.h"
#include "snap/Snap.h"

namespace overlay {

namespace {

    // The aids' keys by their virtual-key codes, which for letters are the capitals' codes.
    constexpr int loupeKey = 'Z';
    constexpr int copyColourKey = 'C';
    constexpr int windowPickKey = 'W';

} // namespace

MarkingAids::MarkingAids(frmFullScr &overlay, Snap &selection)
    : m_overlay(overlay)
    , m_selection(selection)
    , m_loupe(overlay)
    , m_pick(overlay, selection)
    , m_typing(overlay, selection)
{
}

bool MarkingAids::keyDown(int keyCode, int shift)
{
    // The aids' keys are taken with any modifier keys, as the overlay's other keys are.
    Q_UNUSED(shift);
    m_pick.hideNote();
    if (m_typing.keyDown(keyCode))
        return true;
    switch (keyCode) {
    case loupeKey:
        m_loupe.toggle(m_pointer.value_or(currentCorner()));
        return true;
    case windowPickKey:
        m_pick.toggle(m_pointer);
        return true;
    case copyColourKey:
        if (!m_loupe.isShown())
            return false;
        m_loupe.copyColour();
        return true;
    default:
        return false;
    }
}

bool MarkingAids::keyPress(int character)
{
    if (!m_typing.keyPress(character))
        return false;
    if (m_typing.sizeTaken())
        cornerMoved();
    return true;
}

void MarkingAids::cornerMoved() { m_loupe.follow(currentCorner()); }

void MarkingAids::framePlaced()
{
    // The readout may have moved away from under the note.
    m_pick.hideNote();
    m_typing.framePlaced();
}

void MarkingAids::pointerAt(float x, float y)
{
    m_pointer = QPoint(forms::whole(x), forms::whole(y));
    m_loupe.follow(*m_pointer);
    m_pick.pointerAt(*m_pointer);
}

bool MarkingAids::pressAt(int button, float x, float y)
{
    m_pick.hideNote();
    m_typing.end();
    pointerAt(x, y);
    // A press that joins a gesture in progress - a second button - belongs to that gesture.
    if (m_overlay.DrawingBox || m_overlay.MovingBox || m_overlay.NodeHeld)
        return false;
    return m_pick.press(button, *m_pointer);
}

void MarkingAids::setWindows(const std::optional<QList<QRect>> &windows)
{
    m_pick.setWindows(windows);
}

void MarkingAids::activated()
{
    m_pointer.reset();
    m_pick.end();
    m_pick.hideNote();
    const QRect desktop(0, 0, int(m_overlay.pic.scaleWidth()), int(m_overlay.pic.scaleHeight()));
    QList<QRect> outputs;
    for (const QRect &output : platform::OutputPlaces::inPicture()) {
        if (output.intersects(desktop))
            outputs << output.intersected(desktop);
    }
    m_loupe.restart(outputs.isEmpty() ? QList<QRect> { desktop } : outputs);
}

void MarkingAids::leaving()
{
    // The overlay goes; the next capture starts without the pick and the typing.
    m_pick.end();
    m_pick.hideNote();
    m_typing.end();
}

QPoint MarkingAids::currentCorner() const
{
    const HandleFields *handle = HandleFields::of(m_overlay.CurNode);
    if (!handle)
        return QPoint(m_selection.SelX1, m_selection.SelY1);
    return QPoint(m_selection.*handle->x, m_selection.*handle->y);
}

} // namespace overlay
