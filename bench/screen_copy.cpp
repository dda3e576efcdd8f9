// screen_copy_bench [ROUNDS]: inside a Wayland session (see screen_copy_bench.sh), reads the
// whole desktop ROUNDS times through the program's screen-copy source and lets grim write it as
// PPM as many times, and prints the median and the range of each.

#include "platform/screen/wayland/WlrScreenCopySource.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %6.1f ms  (%.1f to %.1f ms, %zu rounds)\n", what,
        times[times.size() / 2], times.front(), times.back(), times.size());
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    platform::WlrScreenCopySource source;
    const QRect desktop = source.geometry();
    if (desktop.isEmpty()) {
        std::fprintf(stderr, "screen_copy_bench: %s\n", qPrintable(source.failure()));
        return 1;
    }
    QImage target(desktop.size(), QImage::Format_RGB32);
    std::vector<double> copies;
    std::vector<double> grims;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // As a grab does it: the layout is asked anew, then every output is read.
        if (source.geometry().isEmpty() || !source.read(desktop, target, QPoint(0, 0))) {
            std::fprintf(stderr, "screen_copy_bench: %s\n", qPrintable(source.failure()));
            return 1;
        }
        copies.push_back(double(clock.nsecsElapsed()) / 1e6);

        clock.restart();
        if (QProcess::execute(QStringLiteral("grim"),
                { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("/dev/null") })
            != 0) {
            std::fprintf(stderr, "screen_copy_bench: grim failed\n");
            return 1;
        }
        grims.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("desktop %d x %d\n", desktop.width(), desktop.height());
    report("screen copy in process", copies);
    report("grim -t ppm (process included)", grims);
    return 0;
}
