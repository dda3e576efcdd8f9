#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QImage>
#include <QString>

namespace platform {

// Writes `picture` under exactly `fileName` in the format the name asks for (PictureFormat),
// reaching the file the way SaveTarget chooses, through FileOutput: a failed save leaves no
// partial or temporary file, and an existing file is replaced only by a complete one where a
// rename is safe. A failure carries the system's error number (errno; EIO when the system named
// none) and its error text.
PlatformError SavePicture(const QImage &picture, const QString &fileName);

} // namespace platform
