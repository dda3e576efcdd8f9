#pragma once

#include "platform/screen/CapturedOutput.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace platform {

// Where the live screen's pixels come from. One backend per window system, plus an installed
// image for tests; the desktop functions use whichever is installed.
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // The whole virtual desktop in device pixels, with its top-left corner at (0, 0).
    virtual QRect geometry() = 0;

    // Reads `area` of the screen (inside geometry()) straight into `target` at `at`, in the
    // target's pixel format (QImage::Format_RGB32). Returns false if the screen could not be read.
    virtual bool read(const QRect &area, QImage &target, QPoint at) = 0;

    // Why the last geometry() came back empty or the last read() failed, in words for the user;
    // empty when the source has nothing to say.
    virtual QString failure() const { return {}; }

    // Whether the last read() failed because the user refused it, or the desktop did on the
    // user's behalf: the refusal is then the whole answer, and no other source is asked.
    virtual bool refused() const { return false; }

    // The outputs that the last geometry() or read() found, each at its logical place and its
    // place in the picture; empty where the source does not know the outputs apart. Asks the
    // window system nothing.
    virtual QList<CapturedOutput> outputs() const { return {}; }

    // Whether the screen may be read again and again, as a wait for it to settle does. A source
    // whose every read is a request that the desktop may ask the user about, and answers with a
    // whole-desktop file, is read once per capture instead.
    virtual bool canBeWatched() const { return true; }
};

} // namespace platform
