#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QImage>

namespace platform {

// Writes `picture` as a PNG file to the open file descriptor `fd` (standard output, for a pipe
// or a redirection), all of it: a write that fails, a full disk or a reader that has gone away,
// is reported with the system's error number and text instead of ending the program.
PlatformError WritePictureStream(const QImage &picture, int fd);

} // namespace platform
