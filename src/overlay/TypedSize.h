#pragma once

#include "snap/Snap.h"

#include <QSize>
#include <QString>

#include <optional>

namespace overlay {

// A size typed on the overlay: the width's digits, then "x" (or "*"), then the height's digits,
// with Backspace taking back the last character typed.
class TypedSize
{
public:
    // More digits than any screen needs are not taken.
    static constexpr int longestNumber = 5;

    bool isEmpty() const { return m_width.isEmpty(); }

    // Takes a typed character: a digit, or "x", "X" or "*" after the width's digits. Returns
    // false for every other character and for the separator before the first digit, which
    // start nothing; a character with no place in the size (a second separator, a digit beyond
    // the longest number) is taken and changes nothing.
    bool type(QChar character);
    // Takes back the last character typed.
    void erase();
    void clear();

    // The size, once both numbers have a digit.
    std::optional<QSize> size() const;
    // What the readout shows while the size is not complete: " 1280" and then " 1280 x", as
    // the complete size reads there (" 1280 x 800 ").
    QString readoutText() const;

    // Gives the selection that size on a desktop of `desktop` pixels: its top-left corner, corner
    // 1, stays where it is as far as the frame then stays on the desktop, and corner 2 follows.
    // A size of 0 becomes 1 pixel and a size larger than the desktop the desktop's own.
    static void apply(QSize size, QSize desktop, Snap &selection);

private:
    QString m_width;
    QString m_height;
    bool m_separated = false;
};

} // namespace overlay
