#include "app/OptionValues.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace OptionValues {

namespace {

    // Decimal digits with an optional leading minus sign: no blanks, no plus sign, no other base,
    // which Qt's own conversions would let through.
    std::optional<std::int64_t> wholeNumber(const QString &text, bool negativeAllowed)
    {
        const qsizetype start = negativeAllowed && text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Ten digits hold every 32-bit value; more can only be out of range.
        if (text.size() == start || text.size() - start > 10)
            return std::nullopt;
        std::int64_t value = 0;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        return start == 1 ? -value : value;
    }

    bool fitsCoordinate(std::int64_t value)
    {
        return value >= std::numeric_limits<std::int32_t>::min()
            && value <= std::numeric_limits<std::int32_t>::max();
    }

} // namespace

std::optional<QRect> region(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    const auto x = wholeNumber(parts[0], true);
    const auto y = wholeNumber(parts[1], true);
    const auto width = wholeNumber(parts[2], false);
    const auto height = wholeNumber(parts[3], false);
    if (!x || !y || !width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    // The size and the last column and row must be coordinates too, or the rectangle could
    // not be held.
    for (const std::int64_t value :
        { *x, *y, *width, *height, *x + *width - 1, *y + *height - 1 }) {
        if (!fitsCoordinate(value))
            return std::nullopt;
    }
    return QRect(static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*width),
        static_cast<int>(*height));
}

std::optional<int> seconds(const QString &text)
{
    const auto value = wholeNumber(text, false);
    if (!value || *value < fewestSeconds || *value > mostSeconds)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace OptionValues
