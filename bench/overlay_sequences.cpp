// Runs the generated sequences of presses, motions, releases and keys on the overlay for much
// longer than the widget test does, from seeds given on the command line:
//
//   overlay_sequences_bench [captures per seed] [first seed] [number of seeds]
//
// Each capture holds 25 sequences. It stops at the first disagreement between what the overlay
// shows and the selection, prints the steps that led to it and exits with 1; otherwise it prints
// how many sequences ran and how many a second.

#include "ProgramFixture.h"
#include "SequenceRunner.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int sequencesPerCapture = 25;

// Qt's offscreen platform says on every modal window the runner shows that it cannot raise
// windows; the figures should not drown in that.
QtMessageHandler standardHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
}

int argument(int argc, char **argv, int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const int captures = std::max(1, argument(argc, argv, 1, 2000));
    const auto firstSeed = static_cast<std::uint32_t>(argument(argc, argv, 2, 1000));
    const int seeds = std::max(1, argument(argc, argv, 3, 1));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    standardHandler = qInstallMessageHandler(quietHandler);

    QElapsedTimer clock;
    clock.start();
    int sequences = 0;
    for (int i = 0; i < seeds; ++i) {
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(i);
        ProgramFixture fixture(QSize(240, 180));
        fixture.start();
        SequenceRunner runner(fixture, seed);
        const bool agreed = runner.run(captures, sequencesPerCapture);
        sequences += runner.sequences();
        if (!agreed) {
            std::printf("%s\n", qPrintable(runner.failure()));
            return 1;
        }
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    std::printf("overlay sequences: %d sequences from %d seed(s) starting at %u agree; %.1f s, "
                "%.0f sequences per second\n",
        sequences, seeds, firstSeed, seconds, seconds > 0 ? sequences / seconds : 0.0);
    return 0;
}
