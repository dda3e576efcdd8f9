#pragma once

// What the two save benchmarks share: their arguments (a folder and a number of repetitions)
// and the way they sum up the repetitions.

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace bench {

struct SaveBenchSetup
{
    QString folder;
    int repetitions = 0;
};

// Reads `[folder] [repetitions]`: the folder defaults to `temporary`, the repetitions to
// `defaultRepetitions`. A folder that does not exist is reported under `name`, and nothing is
// returned.
inline std::optional<SaveBenchSetup> saveBenchSetup(const QStringList &arguments,
    const QTemporaryDir &temporary, int defaultRepetitions, const char *name)
{
    SaveBenchSetup setup;
    setup.folder = arguments.size() > 1 ? arguments[1] : temporary.path();
    setup.repetitions
        = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : defaultRepetitions;
    if (!QDir(setup.folder).exists()) {
        std::fprintf(stderr, "%s: no folder %s\n", name, qPrintable(setup.folder));
        return std::nullopt;
    }
    return setup;
}

// The median rather than the mean, so that one slow write (the disk flushing other work) does
// not decide the figure.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace bench
