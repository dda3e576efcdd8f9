#pragma once

#include <QStringList>

// The pictures of the program, compiled into the kestrova_resources library. Linking the
// library is enough to make them available: Qt registers them before main() runs.
class Resources
{
public:
    static constexpr const char *programIcon = ":/kestrova/kestrova.xpm";
    static constexpr const char *startPicture = ":/kestrova/start.xpm";
    static constexpr const char *savePicture = ":/kestrova/save.xpm";
    static constexpr const char *copyPicture = ":/kestrova/copy.xpm";
    static constexpr const char *exitPicture = ":/kestrova/exit.xpm";

    // Every picture path above, in the order they are listed.
    static QStringList allPictures();

    // The sizes in which the program icon is drawn for the icon theme and the window.
    static constexpr int iconSizes[] = { 16, 24, 32, 48, 64, 128, 256 };
    // The window icon's pictures, one per size above, smallest first.
    static QStringList windowIconFiles();
};
