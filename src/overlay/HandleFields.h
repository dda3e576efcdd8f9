#pragma once

#include "snap/Snap.h"

#include <cstdint>

namespace overlay {

// The selection values a corner handle stands on, as pointers into the shared state: its own
// column and row, and the other corner's column and row. Handle 0 stands on (SelX1, SelY1),
// handle 1 on (SelX2, SelY1), handle 2 on (SelX2, SelY2) and handle 3 on (SelX1, SelY2).
struct HandleFields
{
    std::int32_t Snap::*x;
    std::int32_t Snap::*y;
    std::int32_t Snap::*oppositeX;
    std::int32_t Snap::*oppositeY;

    // The fields of handle `index`; nullptr for an index outside 0 to 3.
    static const HandleFields *of(int index);
};

} // namespace overlay
