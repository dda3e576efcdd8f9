#pragma once

#include <chrono>

// The stopwatch's time base: a monotonic clock in milliseconds, as a floating-point value.
namespace clock_ms {

inline double now()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace clock_ms
