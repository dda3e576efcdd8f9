/*
 * Pairs an errno value with its text, replacing 0 by EIO so failed() holds.
 */
#include "platform/windowsystem/PlatformError.h"

#include <cerrno>
#include <cstring>

namespace platform {

PlatformError PlatformError::system(int number)
{
    const int reported = number != 0 ? number : EIO;
    return { reported, QString::fromLocal8Bit(std::strerror(reported)) };
}

} // namespace platform
