#pragma once

#include <QString>
#include <Qt>

namespace forms {

// The forms' key handlers take numeric key codes, so that a handler can compare a code against a
// range (Page Up 33 to Print Screen 44 are the overlay's move keys): virtual-key codes for
// key-down events, a shift state with 1 Shift, 2 Ctrl and 4 Alt, and character codes for typed
// characters. These functions translate Qt's keys onto them.
namespace KeyCode {
    inline constexpr int Back = 8;
    inline constexpr int Tab = 9;
    inline constexpr int Return = 13;
    inline constexpr int Shift = 16;
    inline constexpr int Control = 17;
    inline constexpr int Menu = 18;
    inline constexpr int Escape = 27;
    inline constexpr int Space = 32;
    inline constexpr int PageUp = 33;
    inline constexpr int PageDown = 34;
    inline constexpr int End = 35;
    inline constexpr int Home = 36;
    inline constexpr int Left = 37;
    inline constexpr int Up = 38;
    inline constexpr int Right = 39;
    inline constexpr int Down = 40;
    inline constexpr int Select = 41;
    inline constexpr int Print = 42;
    inline constexpr int Execute = 43;
    inline constexpr int Snapshot = 44;
    inline constexpr int Insert = 45;
    inline constexpr int Delete = 46;
    inline constexpr int F1 = 112;
} // namespace KeyCode

namespace ShiftState {
    inline constexpr int Shift = 1;
    inline constexpr int Ctrl = 2;
    inline constexpr int Alt = 4;
} // namespace ShiftState

// The virtual-key code of a Qt key, or 0 for a key that has none.
int virtualKeyCode(int qtKey);

// The shift state bits of Qt's keyboard modifiers (the keypad flag is not a shift key).
int shiftState(Qt::KeyboardModifiers modifiers);

// The character code that typing the key produces, or 0 when it types no character. Return and
// Enter give 13 and Escape 27 whatever text the platform attaches to them.
int characterCode(int qtKey, const QString &text);

} // namespace forms
