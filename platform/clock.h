// Time: a 32-bit millisecond tick count and the local wall clock.
//
// Provides: the tick count (wraps every 2^32 ms), the local time to the whole second. Leaves out:
// time zones other than the process's own.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, as a 32-bit count that wraps. Measure time as the
// unsigned difference of two counts.
std::uint32_t TickCount();

// Blocks the thread without handling anything.
void SleepMilliseconds(std::uint32_t milliseconds);

struct LocalTime
{
    bool valid = false; // false when the clock cannot be broken down
    std::int32_t year = 0;
    std::int32_t month = 0; // 1 to 12
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

// The system clock truncated to whole seconds, broken down by the local time-zone rules.
LocalTime CurrentLocalTime();

} // namespace platform
