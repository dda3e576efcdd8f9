#pragma once

#include <QString>

#include <cstdint>

namespace forms {

// The nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4): every conversion of
// a coordinate or size to whole pixels rounds this way, so that the same value always lands on
// the same pixel. Values beyond the 32-bit range are held at
// its ends instead of wrapping.
std::int32_t whole(double value);

// An integer in decimal with one leading blank in the place of the sign when it is not negative
// and a minus sign there when it is: 38 -> " 38", -5 -> "-5".
QString numberText(std::int64_t value);

} // namespace forms
