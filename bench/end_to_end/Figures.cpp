/*
 * Collects measured values in series keyed by name and prints one line of statistics for each. The
 * public add methods differ only in the kind they pass to `add`, and that kind picks the unit and
 * layout in `print`. Values stay in the order they came, which `lastValue` relies on.
 */
#include "Figures.h"

#include <algorithm>
#include <cstdio>

namespace {

// Takes a copy, so sorting leaves the caller's series in order of arrival. {4, 1, 3, 2} gives (2 +
// 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

Figures::Figures(double screenBytes)
    : m_screenBytes(screenBytes)
{
}

void Figures::add(const std::string &name, double value, Kind kind)
{
    Series &series = m_series[name];
    // The first value under a name fixes its kind and its row. The map already holds the new entry
    // here, so the first name gets order 1.
    if (series.values.empty()) {
        series.order = int(m_series.size());
        series.kind = kind;
    }
    series.values.push_back(value);
}

void Figures::addTime(const std::string &name, double milliseconds)
{
    add(name, milliseconds, Kind::Time);
}

void Figures::addMemory(const std::string &name, double bytes) { add(name, bytes, Kind::Memory); }

void Figures::addRatio(const std::string &name, double ratio) { add(name, ratio, Kind::Ratio); }

double Figures::lastValue(const std::string &name) const
{
    const auto found = m_series.find(name);
    return found == m_series.end() || found->second.values.empty() ? 0
                                                                   : found->second.values.back();
}

double Figures::medianTime(const std::string &name) const
{
    const auto found = m_series.find(name);
    return found == m_series.end() ? 0 : median(found->second.values);
}

void Figures::print() const
{
    std::vector<std::pair<int, const std::string *>> order;
    for (const auto &[name, series] : m_series)
        order.emplace_back(series.order, &name);
    // The map iterates by name; sorting by order brings back the sequence of first use.
    std::sort(order.begin(), order.end());
    std::printf("%-58s %5s %9s %9s %9s\n", "", "runs", "min", "median", "max");
    for (const auto &[position, name] : order) {
        const Series &series = m_series.at(*name);
        // Both iterators can be dereferenced, since `add` never leaves a series empty.
        const auto [low, high] = std::minmax_element(series.values.begin(), series.values.end());
        const double middle = median(series.values);
        if (series.kind == Kind::Ratio) {
            std::printf("%-58s %5zu %8.2fx %8.2fx %8.2fx\n", name->c_str(), series.values.size(),
                *low, middle, *high);
        } else if (series.kind == Kind::Memory) {
            const double mb = 1024.0 * 1024.0;
            // On a 3840 x 2160 screen one copy is 33177600 bytes, so a median of 66355200 prints
            // as 63.3MB and 2.00 screen copies.
            std::printf("%-58s %5zu %7.1fMB %7.1fMB %7.1fMB  (median %.2f screen copies)\n",
                name->c_str(), series.values.size(), *low / mb, middle / mb, *high / mb,
                middle / m_screenBytes);
        } else {
            std::printf("%-58s %5zu %7.2fms %7.2fms %7.2fms\n", name->c_str(), series.values.size(),
                *low, middle, *high);
        }
    }
}
