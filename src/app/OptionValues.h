#pragma once

#include "snap/Snap.h"

#include <QRect>
#include <QString>

#include <optional>

// The values that the command line's options take, read strictly: a value that is not exactly
// what the option asks for is refused rather than guessed at, so that a script with a typing
// error fails at once instead of taking another picture than the one it meant.
namespace OptionValues {

// The seconds of the countdown.
inline constexpr int fewestSeconds = Snap::fewestCountdownSeconds;
inline constexpr int mostSeconds = Snap::mostCountdownSeconds;
inline constexpr int defaultSeconds = Snap::defaultCountdownSeconds;

// "X,Y,W,H": four whole numbers in decimal, X and Y possibly negative, W and H at least 1, the
// rectangle's far edges within the range of a 32-bit coordinate.
std::optional<QRect> region(const QString &text);

// A whole number of seconds from fewestSeconds to mostSeconds, in decimal digits only.
std::optional<int> seconds(const QString &text);

} // namespace OptionValues
