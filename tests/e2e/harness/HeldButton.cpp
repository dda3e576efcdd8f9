#include "harness/HeldButton.h"

HeldButton::HeldButton(XTool &x, XTool::Button button)
    : m_x(x)
    , m_button(button)
{
}

HeldButton::~HeldButton()
{
    // A check has failed while the button was down; whether this last release works no longer
    // changes the test's outcome.
    if (m_down)
        static_cast<void>(m_x.mouseUp(m_button));
}

bool HeldButton::release()
{
    m_down = false;
    return m_x.mouseUp(m_button);
}
