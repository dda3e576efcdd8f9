/*
 * Corner arithmetic done in 64 bits, then clamped to 32.
 */
#include "overlay/CornerValues.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace overlay {

std::int32_t saturatedTo32Bits(std::int64_t value)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

std::int32_t span(std::int32_t from, std::int32_t to)
{
    // Widening before the subtraction prevents overflow at the extremes. Order does not matter:
    // span(10, 4) is 7, and span(5, 5) is 1.
    return saturatedTo32Bits(std::llabs(std::int64_t(to) - from) + 1);
}

std::int32_t distance(std::int32_t from, std::int32_t to)
{
    return saturatedTo32Bits(std::llabs(std::int64_t(to) - from));
}

} // namespace overlay
