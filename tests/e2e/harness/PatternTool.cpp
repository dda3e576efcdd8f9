// kestrova_pattern W H OUT.png: writes the known desktop picture for with-display, which puts
// it on the root window before a test starts.

#include "support/DesktopPattern.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.png\n", argv[0]);
        return 2;
    }
    bool widthOk = false;
    bool heightOk = false;
    const int width = QString::fromLocal8Bit(argv[1]).toInt(&widthOk);
    const int height = QString::fromLocal8Bit(argv[2]).toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > DesktopPattern::maxSide
        || height > DesktopPattern::maxSide) {
        std::fprintf(stderr, "%s: the size must be between 1 and %d on each side\n", argv[0],
            DesktopPattern::maxSide);
        return 2;
    }
    if (!DesktopPattern::image(QSize(width, height)).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
