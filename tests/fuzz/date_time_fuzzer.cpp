// Date-time values from calendar fields of any clock: every 32-bit year with a valid month, day
// and time of day, as a clock set far ahead or far back may give them.
// Properties: never undefined behaviour; a date within the writable range comes back as the same
// fields, a later one as the last writable day and an earlier one as the first.
#include "services/date_time.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

std::int32_t DaysInMonth(std::int32_t year, std::int32_t month)
{
    constexpr std::int32_t kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool SameFields(const services::DateTimeFields& a, const services::DateTimeFields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour
        && a.minute == b.minute && a.second == b.second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    services::DateTimeFields fields;
    fields.year = provider.ConsumeIntegral<std::int32_t>();
    fields.month = provider.ConsumeIntegralInRange<std::int32_t>(1, 12);
    fields.day
        = provider.ConsumeIntegralInRange<std::int32_t>(1, DaysInMonth(fields.year, fields.month));
    fields.hour = provider.ConsumeIntegralInRange<std::int32_t>(0, 23);
    fields.minute = provider.ConsumeIntegralInRange<std::int32_t>(0, 59);
    fields.second = provider.ConsumeIntegralInRange<std::int32_t>(0, 59);

    const services::DateTime value = services::DateTimeFromFields(
        fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    FUZZ_CHECK(std::isfinite(value.value));
    const services::DateTimeFields back = services::BreakDownDateTime(value);
    const services::DateTimeFields first { 100, 1, 1, 0, 0, 0 };
    const services::DateTimeFields last { 9999, 12, 31, 0, 0, 0 };
    const bool firstDay = fields.year == 100 && fields.month == 1 && fields.day == 1;
    const bool lastDay = fields.year == 9999 && fields.month == 12 && fields.day == 31;
    // The range ends at midnight on both days, so any other time of those days is clamped too.
    if (fields.year > 9999 || lastDay)
        FUZZ_CHECK(SameFields(back, last));
    else if (fields.year < 100 || firstDay)
        FUZZ_CHECK(SameFields(back, first));
    else
        FUZZ_CHECK(SameFields(back, fields));
    return 0;
}
