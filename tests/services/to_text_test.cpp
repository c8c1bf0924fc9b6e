// ToText: date-times in Chinese date words, and the text forms of the other value kinds.
#include "services/to_text.h"
#include "tests/support/gbk_literal.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace std::string_view_literals;
using services::DateTime;

// Builds a DateTime from calendar fields through the service, so that rows can be written as
// dates.
DateTime Moment(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
    std::int32_t minute, std::int32_t second)
{
    return services::DateTimeFromFields(year, month, day, hour, minute, second);
}

// Trailing zero fields are dropped, while a zero field before a non-zero one is kept: 0:05 gives
// "0时5分", not "5分".
TEST(ToText, WritesDateTimesInDateWords)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* name;
        DateTime value;
        const char* utf8;
    };
    // Values are days from 1899-12-30, with the fraction counted forward from the day. Thus -1.25
    // lies on day -1, the 29th, at 0.25 of a day, which is 6 o'clock.
    const Row rows[] = {
        { "all fields", Moment(2024, 3, 5, 14, 7, 9), "2024年3月5日14时7分9秒" },
        { "no seconds", Moment(2024, 3, 5, 14, 7, 0), "2024年3月5日14时7分" },
        { "whole hour", Moment(2024, 3, 5, 14, 0, 0), "2024年3月5日14时" },
        { "midnight", Moment(2024, 3, 5, 0, 0, 0), "2024年3月5日" },
        { "zero hour before minutes", Moment(2024, 3, 5, 0, 5, 0), "2024年3月5日0时5分" },
        { "zero hour and minute before seconds", Moment(2024, 3, 5, 0, 0, 7),
            "2024年3月5日0时0分7秒" },
        { "zero minute between", Moment(2024, 3, 5, 10, 0, 30), "2024年3月5日10时0分30秒" },
        { "leap day", Moment(2000, 2, 29, 23, 59, 59), "2000年2月29日23时59分59秒" },
        { "no leading zeros", Moment(1999, 12, 31, 9, 5, 3), "1999年12月31日9时5分3秒" },
        { "value 0", DateTime { 0 }, "1899年12月30日" },
        { "negative value", DateTime { -1.25 }, "1899年12月29日6时" },
        { "last writable value", DateTime { 2958465 }, "9999年12月31日" },
        { "larger value", DateTime { 1e9 }, "9999年12月31日" },
        { "not a number", DateTime { nan }, "9999年12月31日" },
        { "first writable value", DateTime { -657434 }, "100年1月1日" },
        { "smaller value", DateTime { -1e9 }, "100年1月1日" },
        { "0.4 s before midnight", DateTime { Moment(2024, 3, 5, 23, 59, 59).value + 0.6 / 86400 },
            "2024年3月6日" },
        { "longest text", DateTime { 2958465 - 1.0 / 86400 }, "9999年12月30日23时59分59秒" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const app::Text text = services::ToText(row.value);
        ASSERT_FALSE(text.IsAbsent());
        EXPECT_EQ(text.View(), Gbk(row.utf8));
        // The longest text, "9999年12月30日23时59分59秒", takes 26 GBK bytes: eight two-digit fields and
        // six two-byte characters give 16 + 12, less 2 because the year has four digits and counts
        // once.
        EXPECT_LE(text.View().size(), 26u);
    }
}

TEST(ToText, WritesTheOtherValueKinds)
{
    struct Row
    {
        const char* name;
        services::Value value;
        const char* utf8;
    };
    // Floats keep 6 significant digits and doubles 13. A value with more whole digits than that
    // switches to exponent form, so 1234567.0f gives "1.23457e+06".
    const Row rows[] = {
        { "text", "abc"sv, "abc" },
        { "GBK text", "\xc4\xea"sv, "年" },
        { "text up to its zero", "ab\0cd"sv, "ab" },
        { "8-bit", std::uint8_t { 255 }, "255" },
        { "16-bit", std::int16_t { -32768 }, "-32768" },
        { "32-bit", std::int32_t { -2147483647 - 1 }, "-2147483648" },
        { "64-bit largest", std::numeric_limits<std::int64_t>::max(), "9223372036854775807" },
        { "64-bit smallest", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
        { "float short", 0.1f, "0.1" },
        { "float whole", 100.0f, "100" },
        { "float to 6 digits", 3.14159265f, "3.14159" },
        { "float rounded up", 2.718282f, "2.71828" },
        { "float in exponent form", 1234567.0f, "1.23457e+06" },
        { "float small", -0.0001234567f, "-0.000123457" },
        { "double short", 0.1, "0.1" },
        { "double to 13 digits", 1.0 / 3, "0.3333333333333" },
        { "double in exponent form", 123456789012345.0, "1.234567890123e+14" },
        { "double large", 1e20, "1e+20" },
        { "true", true, "真" },
        { "false", false, "假" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const app::Text text = services::ToText(row.value);
        ASSERT_FALSE(text.IsAbsent());
        EXPECT_EQ(text.View(), Gbk(row.utf8));
    }
}

// Nothing, empty text and text starting with a zero byte all give the absent text, not an empty
// one.
TEST(ToText, GivesTheAbsentTextForEmptyResults)
{
    EXPECT_TRUE(services::ToText(std::monostate {}).IsAbsent());
    EXPECT_TRUE(services::ToText(""sv).IsAbsent());
    EXPECT_TRUE(services::ToText(std::string_view {}).IsAbsent());
    EXPECT_TRUE(services::ToText("\0ab"sv).IsAbsent());
}

TEST(ToText, CopiesText)
{
    const std::string source = "abc";
    const app::Text text = services::ToText(std::string_view(source));
    // The result does not point into the source string, so the text was copied.
    EXPECT_NE(text.Data(), source.data());
    EXPECT_EQ(text.View(), "abc");
}

} // namespace
