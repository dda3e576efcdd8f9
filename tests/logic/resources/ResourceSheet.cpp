// Draws every picture of the program enlarged side by side into one PNG, so that the drawings
// can be judged at a size where single pixels are visible. Transparent pixels show as magenta.

#include "resources/Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int gap = 16;
constexpr QRgb backdrop = qRgb(96, 96, 96);
constexpr QRgb maskColour = qRgb(255, 0, 255);

} // namespace

// Works in two passes, because the sheet's size must be known before anything is drawn: the first
// loads and measures the pictures, the second paints them. Two pictures of 16 x 16 at scale 8 make
// a sheet 16 + 2 * (128 + 16) = 304 wide and 128 + 2 * 16 = 160 high. Wrong arguments return 2,
// failures to load or write return 1.
int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
        return 2;
    }
    // Text that is not a number becomes 0 here and is turned away by the range check.
    const int scale = argc == 3 ? std::atoi(argv[2]) : 8;
    if (scale < 1 || scale > 64) {
        std::fprintf(stderr, "SCALE must be between 1 and 64\n");
        return 2;
    }

    QList<QImage> pictures;
    int width = gap;
    int height = 0;
    for (const QString &path : Resources::allPictures()) {
        const QImage picture(path);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
            return 1;
        }
        pictures.append(picture);
        width += picture.width() * scale + gap;
        height = std::max(height, picture.height() * scale);
    }

    QImage sheet(width, height + 2 * gap, QImage::Format_RGB32);
    sheet.fill(backdrop);
    QPainter painter(&sheet);
    int x = gap;
    for (const QImage &picture : std::as_const(pictures)) {
        const QSize size = picture.size() * scale;
        // Painted first, so that it shows through wherever the picture is transparent.
        painter.fillRect(QRect(QPoint(x, gap), size), QColor(maskColour));
        // The fast transformation repeats pixels without blending, which keeps their edges sharp.
        painter.drawImage(QRect(QPoint(x, gap), size),
            picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        x += size.width() + gap;
    }
    painter.end();

    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!sheet.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
