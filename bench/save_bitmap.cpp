// Measures SavePicture on a 3840 x 2160 picture against a plain QFile write of the same number
// of bytes into the same folder, and prints both times and their ratio.
//
//   save_bitmap_bench [folder] [repetitions]
//
// The folder defaults to a fresh temporary one, the repetitions to 15. The median of the
// repetitions is reported, so that one slow write (the disk flushing other work) does not decide
// the figure. Both files are removed afterwards.
//
// QSaveFile flushes the file to the disk (fdatasync) before it renames it into place, which a
// plain write does not. On a disk that flush can cost more than the write itself, so a third
// figure, the plain write followed by fdatasync, shows what part of the difference is the flush.
// On tmpfs (/dev/shm) the flush costs nothing and the first ratio is the encoder's own overhead.
// Build with -DCMAKE_BUILD_TYPE=Release for figures that mean anything.

#include "platform/files/BitmapWriter.h"
#include "platform/files/PictureFile.h"

#include "SaveBenchSetup.h"
#include <QCoreApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int pictureWidth = 3840;
constexpr int pictureHeight = 2160;
constexpr int defaultRepetitions = 15;

QImage benchmarkPicture()
{
    // Noise rather than a flat colour, so that every byte of the file differs from its
    // neighbours, as in a real screen picture of photographs.
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QRandomGenerator random(4711);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    QTemporaryDir temporary;
    const auto setup
        = bench::saveBenchSetup(arguments, temporary, defaultRepetitions, "save_bitmap_bench");
    if (!setup)
        return 2;
    const QString folder = setup->folder;
    const int repetitions = setup->repetitions;

    const QImage picture = benchmarkPicture();
    const QByteArray plainBytes(platform::bitmapFileSize(picture.width(), picture.height()), 'x');
    const QString bitmapName = QDir(folder).filePath(QStringLiteral("save_bitmap_bench.bmp"));
    const QString plainName = QDir(folder).filePath(QStringLiteral("save_bitmap_bench.bin"));

    std::vector<double> saveTimes;
    std::vector<double> plainTimes;
    std::vector<double> syncedTimes;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        const platform::PlatformError error = platform::SavePicture(picture, bitmapName);
        saveTimes.push_back(bench::milliseconds(timer));
        if (error.failed()) {
            std::fprintf(stderr, "save_bitmap_bench: SavePicture failed: %s\n",
                qPrintable(error.description));
            return 1;
        }

        timer.restart();
        QFile plain(plainName);
        if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || plain.write(plainBytes) != plainBytes.size()) {
            std::fprintf(stderr, "save_bitmap_bench: plain write failed: %s\n",
                qPrintable(plain.errorString()));
            return 1;
        }
        plain.close();
        plainTimes.push_back(bench::milliseconds(timer));

        timer.restart();
        QFile synced(plainName);
        if (!synced.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || synced.write(plainBytes) != plainBytes.size() || !synced.flush()
            || fdatasync(synced.handle()) != 0) {
            std::fprintf(stderr, "save_bitmap_bench: synced write failed\n");
            return 1;
        }
        synced.close();
        syncedTimes.push_back(bench::milliseconds(timer));
    }
    QFile::remove(bitmapName);
    QFile::remove(plainName);

    const double save = bench::median(saveTimes);
    const double plain = bench::median(plainTimes);
    std::printf("picture          %d x %d, %lld bytes as BMP\n", pictureWidth, pictureHeight,
        static_cast<long long>(plainBytes.size()));
    std::printf("folder           %s\n", qPrintable(folder));
    std::printf("repetitions      %d (medians below)\n", repetitions);
    std::printf("SavePicture      %8.2f ms\n", save);
    std::printf("plain QFile      %8.2f ms\n", plain);
    std::printf("ratio            %8.2f   (SavePicture / plain QFile)\n", save / plain);
    const double synced = bench::median(syncedTimes);
    std::printf("plain + sync     %8.2f ms\n", synced);
    std::printf(
        "ratio to synced  %8.2f   (SavePicture / plain QFile with fdatasync)\n", save / synced);
    std::printf("build type       %s\n", KESTROVA_BENCH_BUILD_TYPE);
    return 0;
}
