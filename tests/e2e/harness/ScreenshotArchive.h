#pragma once

#include <QImage>
#include <QString>

// Keeps pictures that a test took for people to look at: a failing test saves what it saw, a
// passing one may save what a developer wants to check by eye. The folder is
// $KESTROVA_SCREENSHOT_DIR (the build folder's screenshots/ when CTest runs the test), or
// screenshots/ in the current folder.
class ScreenshotArchive
{
public:
    static QString directory();

    // Saves `picture` as NAME.png and returns the full path, or an empty string when it could
    // not be written. Characters that do not belong in a file name become '-'.
    static QString save(const QImage &picture, const QString &name);
};
