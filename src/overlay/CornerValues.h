#pragma once

#include <cstdint>

namespace overlay {

// Keeps a computed coordinate within 32 bits: far beyond any screen, the corners stop instead of
// wrapping round to the other side.
std::int32_t saturatedTo32Bits(std::int64_t value);

// The frame's size along one axis between two corner values: |to - from| + 1, the pixels from
// one corner value to the other, both included.
std::int32_t span(std::int32_t from, std::int32_t to);

// The plain distance between two corner values, |to - from|.
std::int32_t distance(std::int32_t from, std::int32_t to);

} // namespace overlay
