#pragma once

#include <map>
#include <string>
#include <vector>

// The figures of all runs, by name, printed as min / median / max. Times are milliseconds,
// memory is bytes and is also shown as a number of screen copies (width x height x 4 bytes).
class Figures
{
public:
    explicit Figures(double screenBytes);

    void addTime(const std::string &name, double milliseconds);
    void addMemory(const std::string &name, double bytes);

    double medianTime(const std::string &name) const;
    void print() const;

private:
    struct Series
    {
        std::vector<double> values;
        bool memory = false;
        int order = 0;
    };

    void add(const std::string &name, double value, bool memory);

    double m_screenBytes;
    std::map<std::string, Series> m_series;
};
