/*
 * Chooses the destination by name alone: exactly "-" goes to standard output, while "./-" is still
 * an ordinary file name.
 */
#include "output/PictureOutput.h"

#include "platform/files/PictureFile.h"
#include "platform/files/PictureStream.h"
#include "platform/windowsystem/PlatformError.h"

#include <unistd.h>

platform::PlatformError PictureOutput::write(const QImage &picture, const QString &target)
{
    if (target == standardOutput())
        return platform::WritePictureStream(picture, STDOUT_FILENO);
    return platform::SavePicture(picture, target);
}
