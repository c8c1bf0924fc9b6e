// The system clock read as the program's date-time value, to the whole second.
#include "services/date_time.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using services::DateTime;

constexpr double kSecond = 1.0 / 86400;

DateTime SystemLocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return services::DateTimeFromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec);
}

TEST(CurrentDateTime, IsTheLocalTimeToTheWholeSecond)
{
    const DateTime before = SystemLocalNow();
    const DateTime current = services::CurrentDateTime();
    const DateTime after = SystemLocalNow();
    const double seconds = current.value * 86400;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
    // A change of daylight-saving time in between would break this; it lasts one hour a year.
    EXPECT_GE(current.value, before.value - kSecond / 2);
    EXPECT_LE(current.value, after.value + kSecond / 2);
}

TEST(CurrentDateTime, GivesOneValueWithinOneSecond)
{
    // Two quick reads may straddle the turn of a second; then they differ by exactly one second
    // and the pair is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DateTime first = services::CurrentDateTime();
        const DateTime second = services::CurrentDateTime();
        if (first.value == second.value)
            return;
        EXPECT_NEAR((second.value - first.value) * 86400, 1, 1e-3);
    }
    ADD_FAILURE() << "three pairs of reads never fell within one second";
}

} // namespace
