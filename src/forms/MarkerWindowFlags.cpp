/*
 * Gives the caption and outline windows one shared flag set; MarkerOutline adds input
 * transparency.
 */
#include "forms/MarkerWindowFlags.h"

namespace forms {

Qt::WindowFlags markerWindowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
}

} // namespace forms
