// Measures SavePicture for each encoded format (PNG, JPEG, TIFF, WebP) on a 3840 x 2160 screen
// picture against QImage::save of the same picture under the same name, and prints the medians,
// their ratio and the file sizes.
//
//   save_formats_bench [folder] [repetitions]
//
// The folder defaults to a fresh temporary one, the repetitions to 5. SavePicture encodes into
// memory, writes a temporary file, flushes it to the disk and renames it; QImage::save encodes
// straight into the file and flushes nothing, so on a disk part of the difference is the flush
// (run it on /dev/shm to see the encoder's own share). Build with -DCMAKE_BUILD_TYPE=Release.
// It draws text, so it needs a Qt platform: QT_QPA_PLATFORM=offscreen serves anywhere.

#include "platform/files/PictureFile.h"

#include "SaveBenchSetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int pictureWidth = 3840;
constexpr int pictureHeight = 2160;
constexpr int defaultRepetitions = 5;

// A screen-like picture: flat areas, gradients, lines and text, which is what encoders meet in
// screenshots (noise would make every lossless encoder look worse than it is on a screen).
QImage benchmarkPicture()
{
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, pictureWidth, pictureHeight);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(picture.rect(), gradient);
    for (int i = 0; i < 60; ++i) {
        const QRect window(40 + (i * 211) % 3200, 30 + (i * 137) % 1700, 600, 400);
        painter.fillRect(window, QColor(240, 240, 240));
        painter.fillRect(window.adjusted(0, 0, 0, -370), QColor(60, 90, 160));
        painter.setPen(Qt::black);
        for (int line = 0; line < 12; ++line)
            painter.drawText(window.left() + 10, window.top() + 60 + line * 25,
                QStringLiteral("Line %1 of a window with some text in it, 0123456789").arg(line));
    }
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QTemporaryDir temporary;
    const auto setup
        = bench::saveBenchSetup(arguments, temporary, defaultRepetitions, "save_formats_bench");
    if (!setup)
        return 2;
    const QString folder = setup->folder;
    const int repetitions = setup->repetitions;
    const QImage picture = benchmarkPicture();
    std::printf("picture      %d x %d, screen-like content\n", pictureWidth, pictureHeight);
    std::printf("folder       %s\n", qPrintable(folder));
    std::printf("repetitions  %d (medians below)\n", repetitions);
    std::printf("%-6s %14s %14s %8s %12s\n", "format", "SavePicture", "QImage::save", "ratio",
        "file bytes");
    for (const char *extension : { "png", "jpg", "tif", "webp" }) {
        const QString ours = QDir(folder).filePath(QStringLiteral("ours.") + extension);
        const QString theirs = QDir(folder).filePath(QStringLiteral("theirs.") + extension);
        std::vector<double> ourTimes;
        std::vector<double> theirTimes;
        for (int i = 0; i < repetitions; ++i) {
            QElapsedTimer timer;
            timer.start();
            const platform::PlatformError error = platform::SavePicture(picture, ours);
            ourTimes.push_back(bench::milliseconds(timer));
            if (error.failed()) {
                std::fprintf(stderr, "save_formats_bench: %s: %s\n", extension,
                    qPrintable(error.description));
                return 1;
            }
            timer.restart();
            if (!picture.save(theirs)) {
                std::fprintf(stderr, "save_formats_bench: QImage::save %s failed\n", extension);
                return 1;
            }
            theirTimes.push_back(bench::milliseconds(timer));
        }
        const double ourMedian = bench::median(ourTimes);
        const double theirMedian = bench::median(theirTimes);
        std::printf("%-6s %11.1f ms %11.1f ms %8.2f %12lld\n", extension, ourMedian, theirMedian,
            ourMedian / theirMedian, static_cast<long long>(QFileInfo(ours).size()));
        QFile::remove(ours);
        QFile::remove(theirs);
    }
    std::printf("build type   %s\n", KESTROVA_BENCH_BUILD_TYPE);
    return 0;
}
