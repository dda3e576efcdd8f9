#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QString>

namespace platform {

// How a save reaches the file the user named, decided the way careful editors decide it when
// they write a file back:
// - a new file, or a regular file with one link that the user owns, may write and could have
//   created in its folder, is replaced by a complete new file renamed over it (its permission
//   bits and group kept), so that a failed save leaves the old file whole;
// - a file the user may not write is refused with the system's reason, as a plain write would
//   be, even where the folder would allow a rename;
// - any other regular file (other hard links, another owner, a folder the user cannot write) is
//   written in place, so that every other name of it, its owner and its folder stay as they are;
// - anything that is not a regular file (a folder, a device, a FIFO, a socket, a symbolic link
//   to nowhere) is refused.
// A symbolic link to a file stays a link: its target receives the picture.
struct SaveTarget
{
    enum class Way { Create, Replace, InPlace, Refuse };

    Way way = Way::Refuse;
    // The file that receives the picture: the name given, or the file a symbolic link leads to.
    QString path;
    // The permission bits and the group of the file replaced (Replace only).
    unsigned permissions = 0;
    unsigned group = 0;
    // Why the save cannot be made (Refuse only).
    PlatformError refusal;

    static SaveTarget choose(const QString &fileName);
};

} // namespace platform
