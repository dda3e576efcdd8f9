#pragma once

#include <QString>

namespace platform {

// The outcome of a platform call in the shape of the current-error record: number 0 means
// success; otherwise `description` is the system's own text for what went wrong.
struct PlatformError
{
    int number = 0;
    QString description;

    bool failed() const { return number != 0; }
};

} // namespace platform
