#pragma once

#include <cstdint>

namespace overlay {

// The two corners of the selection as the overlay works on them: corner 1 is the frame's
// top-left corner, corner 2 the opposite one. They are neither clamped nor kept in order.
struct Corners
{
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    bool operator==(const Corners &) const = default;
};

// Keeps a computed coordinate within 32 bits: far beyond any screen, the corners stop instead of
// wrapping round to the other side.
std::int32_t held(std::int64_t value);

} // namespace overlay
