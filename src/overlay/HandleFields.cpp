/*
 * Maps a handle index to the corner fields it works on, for dragging, key moves and placement
 * alike.
 */
#include "overlay/HandleFields.h"

#include <array>

namespace overlay {

namespace {

    // Opposite handles are two rows apart: row 0's last two fields are row 2's first two.
    constexpr std::array<HandleFields, 4> handles { {
        { &Snap::SelX1, &Snap::SelY1, &Snap::SelX2, &Snap::SelY2 },
        { &Snap::SelX2, &Snap::SelY1, &Snap::SelX1, &Snap::SelY2 },
        { &Snap::SelX2, &Snap::SelY2, &Snap::SelX1, &Snap::SelY1 },
        { &Snap::SelX1, &Snap::SelY2, &Snap::SelX2, &Snap::SelY1 },
    } };

} // namespace

const HandleFields *HandleFields::of(int index)
{
    if (index < 0 || index >= int(handles.size()))
        return nullptr;
    return &handles[std::size_t(index)];
}

} // namespace overlay
