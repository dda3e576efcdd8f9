#include "overlay/KeyMove.h"

#include "forms/KeyCodes.h"

namespace overlay {

namespace {

    struct Step
    {
        int dx = 0;
        int dy = 0;
    };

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

    void shift(std::int32_t &value, int by) { value = held(std::int64_t(value) + by); }

} // namespace

bool KeyMove::isMoveKey(int keyCode)
{
    return keyCode >= forms::KeyCode::PageUp && keyCode <= forms::KeyCode::Snapshot;
}

void KeyMove::apply(int keyCode, int shiftState, int currentNode, Corners &corners)
{
    if (!isMoveKey(keyCode))
        return;
    const int size = (shiftState == 1 || shiftState == 3) ? 10 : 1;
    const Step unit = direction(keyCode);
    const int dx = unit.dx * size;
    const int dy = unit.dy * size;
    const bool wholeFrame = shiftState >= 2;
    switch (currentNode) {
    case 0:
        shift(corners.x1, dx);
        shift(corners.y1, dy);
        if (wholeFrame) {
            shift(corners.x2, dx);
            shift(corners.y2, dy);
        }
        break;
    case 1:
        shift(corners.x2, dx);
        shift(corners.y1, dy);
        if (wholeFrame) {
            shift(corners.x1, dx);
            shift(corners.y2, dy);
        }
        break;
    case 2:
        shift(corners.x2, dx);
        shift(corners.y2, dy);
        if (wholeFrame) {
            shift(corners.x1, dx);
            shift(corners.y1, dy);
        }
        break;
    case 3:
        shift(corners.x1, dx);
        shift(corners.y2, dy);
        if (wholeFrame) {
            shift(corners.x2, dx);
            shift(corners.y1, dy);
        }
        break;
    default:
        break;
    }
}

} // namespace overlay
