/*
 * Translates Qt's key data into the forms' numeric codes with three stateless functions: one for
 * the key, one for the modifiers and one for the typed character.
 */
#include "forms/KeyCodes.h"

namespace forms {

int virtualKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // Letters share their codes: 'A' is 65 in both.
    // Digits match as well: '0' is 48 in both.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    // Both numberings run without gaps here, so the offset carries over: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyCode::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return KeyCode::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the shift itself shows only in shiftState().
    case Qt::Key_Backtab:
        return KeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::Return;
    case Qt::Key_Shift:
        return KeyCode::Shift;
    case Qt::Key_Control:
        return KeyCode::Control;
    case Qt::Key_Alt:
        return KeyCode::Menu;
    case Qt::Key_Escape:
        return KeyCode::Escape;
    case Qt::Key_Space:
        return KeyCode::Space;
    case Qt::Key_PageUp:
        return KeyCode::PageUp;
    case Qt::Key_PageDown:
        return KeyCode::PageDown;
    case Qt::Key_End:
        return KeyCode::End;
    case Qt::Key_Home:
        return KeyCode::Home;
    case Qt::Key_Left:
        return KeyCode::Left;
    case Qt::Key_Up:
        return KeyCode::Up;
    case Qt::Key_Right:
        return KeyCode::Right;
    case Qt::Key_Down:
        return KeyCode::Down;
    case Qt::Key_Select:
        return KeyCode::Select;
    case Qt::Key_Printer:
        return KeyCode::Print;
    case Qt::Key_Execute:
        return KeyCode::Execute;
    // Key_Print is the Print Screen key and gives 44, while Key_Printer above gives 42.
    case Qt::Key_Print:
        return KeyCode::Snapshot;
    case Qt::Key_Insert:
        return KeyCode::Insert;
    case Qt::Key_Delete:
        return KeyCode::Delete;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Shift with Alt gives 1 + 4 = 5.
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftState::Shift;
    if (modifiers & Qt::ControlModifier)
        state |= ShiftState::Ctrl;
    if (modifiers & Qt::AltModifier)
        state |= ShiftState::Alt;
    return state;
}

int characterCode(int qtKey, const QString &text)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return KeyCode::Return;
    if (qtKey == Qt::Key_Escape)
        return KeyCode::Escape;
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts: "a" gives 97, and a character outside the basic plane
    // gives just its high surrogate.
    return text.at(0).unicode();
}

} // namespace forms
