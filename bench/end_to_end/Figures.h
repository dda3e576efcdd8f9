#pragma once

#include <map>
#include <string>
#include <vector>

// The figures of all runs, by name, printed as min / median / max. Times are milliseconds,
// memory is bytes and is also shown as a number of screen copies (width x height x 4 bytes),
// ratios are one time of a run divided by another of the same run.
class Figures
{
public:
    explicit Figures(double screenBytes);

    void addTime(const std::string &name, double milliseconds);
    void addMemory(const std::string &name, double bytes);
    void addRatio(const std::string &name, double ratio);

    double medianTime(const std::string &name) const;
    // The value added last under `name`, or 0.
    double lastValue(const std::string &name) const;
    void print() const;

private:
    enum class Kind { Time, Memory, Ratio };
    struct Series
    {
        std::vector<double> values;
        Kind kind = Kind::Time;
        int order = 0;
    };

    void add(const std::string &name, double value, Kind kind);

    double m_screenBytes;
    std::map<std::string, Series> m_series;
};
