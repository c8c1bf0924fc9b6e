// The tick count and the local clock, from the standard library alone.
#include "platform/clock.h"

#include "platform/testing.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

namespace platform {

namespace {
std::uint32_t g_tickOffset = 0;
}

std::uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(milliseconds) + g_tickOffset;
}

void ShiftTickCount(std::uint32_t offset)
{
    g_tickOffset += offset;
}

void SleepMilliseconds(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

// The thread-safe breakdown: POSIX's localtime_r, or the Windows C library's localtime_s (the
// same function with its arguments the other way round).
bool BreakDownLocal(std::time_t now, std::tm& fields)
{
#ifdef _WIN32
    return localtime_s(&fields, &now) == 0;
#else
    return localtime_r(&now, &fields) != nullptr;
#endif
}

} // namespace

LocalTime CurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm fields {};
    if (now == static_cast<std::time_t>(-1) || !BreakDownLocal(now, fields))
        return {};
    // A clock far enough ahead breaks down to a tm_year near the top of int, where adding 1900
    // would overflow; such a year is far past any date the program writes, so it saturates.
    const std::int64_t year = std::int64_t { fields.tm_year } + 1900;
    const auto savedYear = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        year, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return LocalTime { true, savedYear, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
        fields.tm_min, fields.tm_sec };
}

} // namespace platform
