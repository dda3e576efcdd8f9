#include "forms/WholeNumbers.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace forms {

std::int32_t whole(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    // nearbyint follows the current rounding mode; make sure it is the default one, which rounds
    // halves to even, whatever a library may have set.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<std::int32_t>(rounded);
}

QString numberText(std::int64_t value)
{
    if (value < 0)
        return QString::number(value);
    return QLatin1Char(' ') + QString::number(value);
}

} // namespace forms
