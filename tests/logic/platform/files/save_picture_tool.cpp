// Saves a generated picture with SavePicture in a process of its own, so that a test can run it
// under conditions that would disturb the test itself: another user, or a file-size limit with
// SIGXFSZ at its default, deadly disposition.
//
//   save_picture_tool FILE WIDTH HEIGHT
//
// Prints the error number on the first line and the error text on the second, and exits 0
// whenever SavePicture returned at all.

#include "platform/files/PictureFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: save_picture_tool FILE WIDTH HEIGHT\n");
        return 2;
    }
    QImage picture(arguments[2].toInt(), arguments[3].toInt(), QImage::Format_RGB32);
    picture.fill(qRgb(40, 80, 120));
    const platform::PlatformError error = platform::SavePicture(picture, arguments[1]);
    std::printf("%d\n%s\n", error.number, error.description.toUtf8().constData());
    return 0;
}
