#pragma once

#include <QString>

namespace platform {

// The outcome of a platform call in the shape of the current-error record: number 0 means
// success; otherwise `description` is the system's own text for what went wrong (or, where the
// system names no error, the program's own), and `number` the system's error number.
//
// It is the one way a platform call that can fail hands back its failure with the reason: the
// call returns it, so that the reason cannot be lost on the way, and dropping it is a warning.
// The screen sources are the exception: they answer as the desktop functions they serve do,
// with whether they did their work, and keep the last failure for whoever asks (failure()), as
// a geometry that comes back empty must be explained too.
struct [[nodiscard]] PlatformError
{
    int number = 0;
    QString description;

    bool failed() const { return number != 0; }

    // The system's error `number` (an errno value) with the system's text for it; EIO where the
    // system named no error.
    static PlatformError system(int number);
};

} // namespace platform
