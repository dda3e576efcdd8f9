/*
 * Turns a move key into a unit direction, scales it and adds it to the fields that HandleFields
 * names for the current handle. Corners may cross, as nothing here orders them.
 */
#include "overlay/KeyMove.h"

#include "forms/KeyCodes.h"
#include "overlay/CornerValues.h"
#include "overlay/HandleFields.h"

namespace overlay {

namespace {

    struct Step
    {
        int dx = 0;
        int dy = 0;
    };

    // Rows grow downwards, so Up is -1 in y. Move keys without a direction get a zero step.
    Step direction(int keyCode)
    {
        using namespace forms::KeyCode;
        switch (keyCode) {
        case PageUp:
            return { +1, -1 };
        case PageDown:
            return { +1, +1 };
        case End:
            return { -1, +1 };
        case Home:
            return { -1, -1 };
        case Left:
            return { -1, 0 };
        case Up:
            return { 0, -1 };
        case Right:
            return { +1, 0 };
        case Down:
            return { 0, +1 };
        default:
            return {};
        }
    }

    void shift(std::int32_t &value, int by) { value = saturatedTo32Bits(std::int64_t(value) + by); }

} // namespace

bool KeyMove::isMoveKey(int keyCode)
{
    return keyCode >= forms::KeyCode::PageUp && keyCode <= forms::KeyCode::Snapshot;
}

void KeyMove::apply(int keyCode, int shiftState, int currentNode, Snap &selection)
{
    const HandleFields *handle = HandleFields::of(currentNode);
    if (!isMoveKey(keyCode) || !handle)
        return;
    // Shift is 1 and Shift with Ctrl is 3, so Page Up with state 3 shifts both corners by (+10,
    // -10). State 5 moves both corners too, but by one pixel.
    const int size = (shiftState == 1 || shiftState == 3) ? 10 : 1;
    const Step unit = direction(keyCode);
    const int dx = unit.dx * size;
    const int dy = unit.dy * size;
    shift(selection.*handle->x, dx);
    shift(selection.*handle->y, dy);
    // With Ctrl or Alt the opposite corner goes the same way, so the whole frame moves.
    if (shiftState >= 2) {
        shift(selection.*handle->oppositeX, dx);
        shift(selection.*handle->oppositeY, dy);
    }
}

} // namespace overlay
