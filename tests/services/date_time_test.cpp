// Date-time values: day numbers from calendar fields, the breakdown back with rounding and
// clamping, and the value of the backend's clock (the system clock's reading: platform/clock_test).
#include "platform/memory/memory_backend.h"
#include "services/date_time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using services::DateTime;
using services::DateTimeFields;

// Values count days, so one second is 1/86400 of one.
constexpr double kSecond = 1.0 / 86400;

// Day 0 is 1899-12-30, and the time of day is added as a fraction. 14:07:09 is 14 * 3600 + 7 * 60
// + 9 = 50829 seconds. Before the epoch the time moves away from zero: day -1 at 06:00 is -1.25,
// not -0.75.
TEST(DateTimeFromFields, CountsDaysFromTheEpochAndAddsTheTimeOfDay)
{
    struct Row
    {
        const char* name;
        DateTimeFields fields;
        double expected;
    };
    const Row rows[] = {
        { "epoch", { 1899, 12, 30, 0, 0, 0 }, 0 },
        { "day after the epoch", { 1899, 12, 31, 0, 0, 0 }, 1 },
        { "day before the epoch", { 1899, 12, 29, 0, 0, 0 }, -1 },
        // 1900 is not a leap year: no 29 February between these two.
        { "1900-02-28", { 1900, 2, 28, 0, 0, 0 }, 60 },
        { "1900-03-01", { 1900, 3, 1, 0, 0, 0 }, 61 },
        { "2000-02-29, a leap day", { 2000, 2, 29, 0, 0, 0 }, 36585 },
        { "2000-03-01", { 2000, 3, 1, 0, 0, 0 }, 36586 },
        { "2024-01-01, January of a leap year", { 2024, 1, 1, 0, 0, 0 }, 45292 },
        { "2024-03-05", { 2024, 3, 5, 0, 0, 0 }, 45356 },
        { "2024-03-05 14:07:09", { 2024, 3, 5, 14, 7, 9 }, 45356 + 50829 * kSecond },
        { "noon", { 2024, 3, 5, 12, 0, 0 }, 45356.5 },
        { "negative days subtract the time", { 1899, 12, 29, 6, 0, 0 }, -1.25 },
        { "first writable day", { 100, 1, 1, 0, 0, 0 }, -657434 },
        { "last writable day", { 9999, 12, 31, 0, 0, 0 }, 2958465 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DateTimeFields& f = row.fields;
        EXPECT_DOUBLE_EQ(
            services::DateTimeFromFields(f.year, f.month, f.day, f.hour, f.minute, f.second).value,
            row.expected);
    }
}

// Checked field by field, so a failure names the field that differs.
void ExpectFields(const DateTimeFields& actual, const DateTimeFields& expected)
{
    EXPECT_EQ(actual.year, expected.year);
    EXPECT_EQ(actual.month, expected.month);
    EXPECT_EQ(actual.day, expected.day);
    EXPECT_EQ(actual.hour, expected.hour);
    EXPECT_EQ(actual.minute, expected.minute);
    EXPECT_EQ(actual.second, expected.second);
}

// Walks every writable day, from 100-01-01 to 9999-12-31, which is some 3.6 million of them.
TEST(BreakDownDateTime, EveryWritableDayComesBackAsTheDateItWasMadeFrom)
{
    DateTimeFields previous = services::BreakDownDateTime(DateTime { services::kFirstDateTime });
    ExpectFields(previous, { 100, 1, 1, 0, 0, 0 });
    // The ends are whole days, -657434 and 2958465, and both fit in 32 bits.
    const auto first = static_cast<std::int32_t>(services::kFirstDateTime);
    const auto last = static_cast<std::int32_t>(services::kLastDateTime);
    for (std::int32_t day = first + 1; day <= last; ++day) {
        const DateTimeFields fields = services::BreakDownDateTime(DateTime { double(day) });
        // Each day is the next calendar day after the one before it...
        const bool nextDayOfMonth = fields.year == previous.year && fields.month == previous.month
            && fields.day == previous.day + 1;
        const bool firstOfNextMonth
            = fields.year == previous.year && fields.month == previous.month + 1 && fields.day == 1;
        const bool firstOfNextYear = fields.year == previous.year + 1 && fields.month == 1
            && fields.day == 1 && previous.month == 12 && previous.day == 31;
        // ASSERT stops at the first bad day instead of reporting every later one.
        ASSERT_TRUE(nextDayOfMonth || firstOfNextMonth || firstOfNextYear) << "day " << day;
        // ...and turns back into the same day number.
        ASSERT_EQ(
            services::DateTimeFromFields(fields.year, fields.month, fields.day, 0, 0, 0).value, day)
            << fields.year << "-" << fields.month << "-" << fields.day;
        // A whole day number has no time part, so every field of the time must be zero.
        ASSERT_EQ(fields.hour + fields.minute + fields.second, 0) << "day " << day;
        previous = fields;
    }
    ExpectFields(previous, { 9999, 12, 31, 0, 0, 0 });
}

// Rounding goes to the nearest second and can carry: 86399.6 seconds rounds to 86400, which is
// 00:00:00 of the next day. Values outside the range, infinities and NaN all land on the first or
// last writable day, NaN on the last.
TEST(BreakDownDateTime, RoundsToTheNearestSecondAndClampsToTheWritableRange)
{
    const double march5 = 45356;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row
    {
        const char* name;
        double value;
        DateTimeFields expected;
    };
    const Row rows[] = {
        { "exact second", march5 + 50829 * kSecond, { 2024, 3, 5, 14, 7, 9 } },
        { "0.4 s later rounds down", march5 + 50829.4 * kSecond, { 2024, 3, 5, 14, 7, 9 } },
        { "0.6 s later rounds up", march5 + 50829.6 * kSecond, { 2024, 3, 5, 14, 7, 10 } },
        { "0.4 s before midnight is the next day", march5 + 86399.6 * kSecond,
            { 2024, 3, 6, 0, 0, 0 } },
        { "negative day, time subtracted", -1.25, { 1899, 12, 29, 6, 0, 0 } },
        { "negative day rounds away from zero too", -1.25 - 0.6 * kSecond,
            { 1899, 12, 29, 6, 0, 1 } },
        { "zero", 0, { 1899, 12, 30, 0, 0, 0 } },
        { "last writable day", services::kLastDateTime, { 9999, 12, 31, 0, 0, 0 } },
        { "above the range", 3e6, { 9999, 12, 31, 0, 0, 0 } },
        { "infinity", infinity, { 9999, 12, 31, 0, 0, 0 } },
        { "not a number", nan, { 9999, 12, 31, 0, 0, 0 } },
        { "first writable day", services::kFirstDateTime, { 100, 1, 1, 0, 0, 0 } },
        { "below the range", -1e7, { 100, 1, 1, 0, 0, 0 } },
        { "minus infinity", -infinity, { 100, 1, 1, 0, 0, 0 } },
        { "last second before the end", services::kLastDateTime - kSecond,
            { 9999, 12, 30, 23, 59, 59 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectFields(services::BreakDownDateTime(DateTime { row.value }), row.expected);
    }
}

// Feeds whole calendar fields outside 100..9999, up to the int32 limits, and expects the breakdown
// to clamp to the first or last writable day with no overflow on the way.
TEST(BreakDownDateTime, ClampsTheFieldsOfAFarClock)
{
    struct Row
    {
        const char* name;
        std::int32_t year;
        DateTimeFields expected;
    };
    const Row rows[] = {
        { "year 10000", 10000, { 9999, 12, 31, 0, 0, 0 } },
        // year * 365 leaves 32 bits from about year 5,883,000 on.
        { "six million years ahead", 6000000, { 9999, 12, 31, 0, 0, 0 } },
        { "largest year", std::numeric_limits<std::int32_t>::max(), { 9999, 12, 31, 0, 0, 0 } },
        { "year 99", 99, { 100, 1, 1, 0, 0, 0 } },
        { "year 0", 0, { 100, 1, 1, 0, 0, 0 } },
        { "smallest year", std::numeric_limits<std::int32_t>::min(), { 100, 1, 1, 0, 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DateTime value = services::DateTimeFromFields(row.year, 2, 29, 23, 59, 59);
        ExpectFields(services::BreakDownDateTime(value), row.expected);
    }
}

TEST(CurrentDateTime, IsTheBackendsLocalTime)
{
    // The memory backend's clock is set to 2024-03-05 14:07:09, the same value built from fields
    // in the first test.
    platform::memory::SetLocalTime({ true, 2024, 3, 5, 14, 7, 9 });
    EXPECT_EQ(services::CurrentDateTime().value, 45356 + 50829 * kSecond);
    // A clock that cannot be read gives the epoch.
    platform::LocalTime unknown;
    unknown.valid = false;
    // With valid false the other fields are left as they are; only the flag decides that the clock
    // cannot be read.
    platform::memory::SetLocalTime(unknown);
    EXPECT_EQ(services::CurrentDateTime().value, 0);
}

} // namespace
