/*
 * Keeps an outline and a note on the overlay's picture and turns a left press into a new
 * selection. A list from setWindows lets toggle start the pick; pointerAt then moves the outline,
 * and press writes the corners and has the overlay lay out its frame. The pick is on only while a
 * list is held, so the lookups dereference m_windows unchecked.
 */
#include "overlay/WindowPick.h"

#include "overlay/TextPicture.h"
#include "overlay/WindowHit.h"
#include "overlay/frmFullScr.h"
#include "snap/Snap.h"

namespace overlay {

namespace {

    constexpr int leftButton = 1;
    // Thicker than the selection frame's line, so that the two are not taken for each other.
    constexpr int outlineWidth = 3;

} // namespace

WindowPick::WindowPick(frmFullScr &overlay, Snap &selection)
    : m_overlay(overlay)
    , m_selection(selection)
    , m_outline(overlay.pic, QStringLiteral("shpWindow"), { 0, 0, 0, 0 })
    , m_note(overlay.pic, QStringLiteral("imgWindowNote"), { 0, 0, 0, 0 })
{
    // Inverted like the frame, so that the outline shows on any window.
    m_outline.setDrawMode(forms::Shape::DrawMode::Invert);
    m_outline.setBorderStyle(forms::Shape::Border::Solid);
    m_outline.setBorderWidth(outlineWidth);
    m_outline.setVisible(false);
    m_note.setPassesMouse(true);
    m_note.setVisible(false);
}

QString WindowPick::noteText() { return QStringLiteral("此桌面不提供窗口位置"); }

void WindowPick::setWindows(const std::optional<QList<QRect>> &windows)
{
    // Ending first keeps that rule when the new value holds no list.
    end();
    hideNote();
    m_windows = windows;
}

void WindowPick::toggle(std::optional<QPoint> pointer)
{
    if (m_on) {
        end();
        return;
    }
    // An empty list still switches the pick on, with nothing to outline; only a missing one brings
    // the note.
    if (!m_windows) {
        // Over the readout, which is where the user looks for what the keys did.
        m_note.setPicture(TextPicture::draw({ noteText() }));
        m_note.move(m_overlay.lblSize.left(), m_overlay.lblSize.top());
        m_note.setVisible(true);
        return;
    }
    m_on = true;
    outlineAt(pointer);
}

void WindowPick::pointerAt(QPoint point)
{
    if (m_on)
        outlineAt(point);
}

bool WindowPick::press(int button, QPoint point)
{
    if (!m_on)
        return false;
    // Leaves m_windows alone, so the lookup below still works, and a miss ends the pick too.
    end();
    const std::optional<QRect> window
        = button == leftButton ? WindowHit::at(*m_windows, point, screen()) : std::nullopt;
    if (window) {
        // QRect's right and bottom are the last pixels inside: a window at 100, 300 wide, gives
        // corners 100 and 399.
        m_selection.SelX1 = window->left();
        m_selection.SelY1 = window->top();
        m_selection.SelX2 = window->right();
        m_selection.SelY2 = window->bottom();
        m_overlay.PlaceFrame();
    }
    return true;
}

void WindowPick::end()
{
    m_on = false;
    m_outline.setVisible(false);
}

void WindowPick::hideNote() { m_note.setVisible(false); }

QRect WindowPick::screen() const
{
    return QRect(0, 0, int(m_overlay.pic.scaleWidth()), int(m_overlay.pic.scaleHeight()));
}

void WindowPick::outlineAt(std::optional<QPoint> point)
{
    const std::optional<QRect> window
        = point ? WindowHit::at(*m_windows, *point, screen()) : std::nullopt;
    // The pick stays on here, so a later pointer move can bring the outline back.
    if (!window) {
        m_outline.setVisible(false);
        return;
    }
    m_outline.move(window->left(), window->top(), window->width(), window->height());
    m_outline.setVisible(true);
}

} // namespace overlay
