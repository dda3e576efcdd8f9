#pragma once

#include <QString>

namespace platform {

// Where the save dialog opens at the first save of a run: the user's pictures folder as the
// desktop names it (XDG_PICTURES_DIR in user-dirs.dirs), or the home folder where that folder
// does not exist. The working folder of a program started from a menu is some folder the user
// never chose.
class PicturesFolder
{
public:
    static QString path();
};

} // namespace platform
