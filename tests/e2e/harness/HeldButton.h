#pragma once

#include "harness/XTool.h"

// A pointer button that a test's input holds down. It is let go where the test lets go of it,
// and otherwise when the test ends, also through a failed check, so that the button is not left
// down for the tests that follow.
class HeldButton
{
public:
    explicit HeldButton(XTool &x, XTool::Button button = XTool::Button::Left);
    ~HeldButton();
    HeldButton(const HeldButton &) = delete;
    HeldButton &operator=(const HeldButton &) = delete;

    // Lets go of the button: false, with the reason in the tool's lastError(), where that failed.
    [[nodiscard]] bool release();

private:
    XTool &m_x;
    XTool::Button m_button;
    bool m_down = true;
};
