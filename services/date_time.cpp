// The date-time value: reading the clock, and converting between values and calendar fields.
#include "services/date_time.h"

#include "platform/clock.h"

#include <cassert>
#include <cmath>

namespace services {

namespace {

constexpr std::int32_t kSecondsPerDay = 86400;
// Half a second as a fraction of a day.
constexpr double kHalfSecond = 1.0 / 172800;
// The day number of 1899-12-30 when days are counted as in DateTimeFromFields from a year 0.
constexpr std::int32_t kEpochDayCount = 693959;
// Day number 0 as a count of days since 1970-01-01.
constexpr std::int32_t kEpochDaysBefore1970 = -25569;

constexpr std::int32_t kDaysBeforeMonth[12]
    = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };

bool IsLeapYear(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

struct CalendarDate
{
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

// The Gregorian date of a count of days since 1970-01-01. It counts in eras of 400 years starting
// on 1 March, so that the leap day falls at the end of each counted year.
CalendarDate DateFromDaysSince1970(std::int32_t days)
{
    days += 719468;
    const std::int32_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int32_t dayOfEra = days - era * 146097;
    const std::int32_t yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int32_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    const std::int32_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int32_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int32_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return { year, month, day };
}

} // namespace

DateTime CurrentDateTime()
{
    const platform::LocalTime now = platform::CurrentLocalTime();
    if (!now.valid)
        return DateTime {};
    return DateTimeFromFields(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

DateTime DateTimeFromFields(std::int32_t year, std::int32_t month, std::int32_t day,
    std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    assert(month >= 1 && month <= 12);
    // Counted in 64 bits: a clock set millions of years ahead gives a year whose days do not fit
    // in 32 bits. Any 32-bit year fits here, and the count is exact as a double, so such a value
    // lies beyond kLastDateTime and the breakdown clamps it.
    const std::int64_t wideYear = year;
    std::int64_t dayNumber = wideYear * 365 + wideYear / 4 - wideYear / 100 + wideYear / 400
        + kDaysBeforeMonth[month - 1] + day;
    // The leap day of the year itself is already counted by year / 4 and must not be before
    // 1 March.
    if (IsLeapYear(year) && month <= 2)
        dayNumber -= 1;
    dayNumber -= kEpochDayCount;
    const double time = static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    const auto days = static_cast<double>(dayNumber);
    return DateTime { dayNumber < 0 ? days - time : days + time };
}

DateTimeFields BreakDownDateTime(DateTime dateTime)
{
    double value = dateTime.value;
    if (std::isnan(value) || value > kLastDateTime)
        value = kLastDateTime;
    else if (value < kFirstDateTime)
        value = kFirstDateTime;

    // Moving half a second away from zero lets the truncations below land on the nearest second.
    const double rounded = value > 0 ? value + kHalfSecond : value - kHalfSecond;
    const auto dayNumber = static_cast<std::int32_t>(rounded);
    const double magnitude = std::fabs(rounded);
    const auto secondOfDay = static_cast<std::int32_t>(
        std::floor((magnitude - std::floor(magnitude)) * kSecondsPerDay));

    const CalendarDate date = DateFromDaysSince1970(dayNumber + kEpochDaysBefore1970);
    return DateTimeFields { date.year, date.month, date.day, secondOfDay / 3600,
        secondOfDay / 60 % 60, secondOfDay % 60 };
}

} // namespace services
