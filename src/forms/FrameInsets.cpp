/*
 * Maps a border kind to fixed frame widths; Sizable adds 120 twips across and 405 down.
 */
#include "forms/FrameInsets.h"

namespace forms {

FrameInsets FrameInsets::of(FormBorder border)
{
    switch (border) {
    case FormBorder::Sizable:
        return { 60, 345, 60, 60 };
    case FormBorder::FixedToolWindow:
        return { 50, 300, 50, 50 };
    case FormBorder::None:
        break;
    }
    return {};
}

} // namespace forms
