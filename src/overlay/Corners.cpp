/*
 * Clamps a coordinate sum that the caller has already formed in 64 bits: 2147483647 + 10 stays
 * 2147483647.
 */
#include "overlay/Corners.h"

#include <algorithm>
#include <limits>

namespace overlay {

std::int32_t held(std::int64_t value)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

} // namespace overlay
