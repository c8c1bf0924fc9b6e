// The date-time value and its day-number arithmetic: days since 1899-12-30 in local wall-clock
// time.
#pragma once

#include <cstdint>

namespace services {

// Days since 1899-12-30 00:00:00 local time; the fraction is the time of day. For a negative day
// number the time of day is subtracted instead of added (1899-12-29 06:00:00 is -1.25). Days follow
// the proleptic Gregorian calendar.
struct DateTime
{
    double value = 0;
};

// The range of values that can be broken down and written: 100-01-01 00:00:00 to
// 9999-12-31 00:00:00.
inline constexpr double kFirstDateTime = -657434;
inline constexpr double kLastDateTime = 2958465;

// A moment as calendar fields: month 1-12, day of month 1-31, hour 0-23, minute and second 0-59.
struct DateTimeFields
{
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

// The current local date and time to the whole second (fractions are dropped, not rounded). When
// the platform cannot break the clock down into local time, gives 0, that is 1899-12-30 00:00:00.
DateTime CurrentDateTime();

// The value of the given calendar fields. Pure; expects a valid month and day and a time of day
// within 0:00:00-23:59:59. Any year is counted without overflow: a year past 9999 gives a value
// past kLastDateTime, a year before 100 one before kFirstDateTime (years before 1 are counted on
// backwards, only to land outside the range).
DateTime DateTimeFromFields(std::int32_t year, std::int32_t month, std::int32_t day,
    std::int32_t hour, std::int32_t minute, std::int32_t second);

// The calendar fields of a value, rounded to the nearest second. Values outside
// kFirstDateTime..kLastDateTime are clamped to the nearer end and a value that is not a number
// counts as kLastDateTime, so every value gives a valid date.
DateTimeFields BreakDownDateTime(DateTime dateTime);

} // namespace services
