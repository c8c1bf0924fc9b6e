// ToText for every value kind; the date-time form writes Chinese date words.
#include "services/to_text.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace services {

namespace {

constexpr std::string_view kTrue = "\xd5\xe6";  // 真
constexpr std::string_view kFalse = "\xbc\xd9"; // 假

constexpr std::string_view kYearWord = "\xc4\xea";   // 年
constexpr std::string_view kMonthWord = "\xd4\xc2";  // 月
constexpr std::string_view kDayWord = "\xc8\xd5";    // 日
constexpr std::string_view kHourWord = "\xca\xb1";   // 时
constexpr std::string_view kMinuteWord = "\xb7\xd6"; // 分
constexpr std::string_view kSecondWord = "\xc3\xeb"; // 秒

// Large enough for any printf form below: "%.13g" of a double needs at most 21 bytes.
constexpr std::size_t kNumberBufferSize = 64;

template <typename... Arguments> app::Text Printed(const char* format, Arguments... arguments)
{
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, format, arguments...);
    return app::Text(buffer);
}

void AppendNumberAndWord(std::string& text, std::int32_t number, std::string_view word)
{
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    text.append(word);
}

app::Text DateTimeText(DateTime dateTime)
{
    const DateTimeFields fields = BreakDownDateTime(dateTime);
    std::string text;
    AppendNumberAndWord(text, fields.year, kYearWord);
    AppendNumberAndWord(text, fields.month, kMonthWord);
    AppendNumberAndWord(text, fields.day, kDayWord);
    // Only trailing zero fields are left out: a zero hour or minute in front of a field that is
    // written stays.
    if (fields.second != 0) {
        AppendNumberAndWord(text, fields.hour, kHourWord);
        AppendNumberAndWord(text, fields.minute, kMinuteWord);
        AppendNumberAndWord(text, fields.second, kSecondWord);
    } else if (fields.minute != 0) {
        AppendNumberAndWord(text, fields.hour, kHourWord);
        AppendNumberAndWord(text, fields.minute, kMinuteWord);
    } else if (fields.hour != 0) {
        AppendNumberAndWord(text, fields.hour, kHourWord);
    }
    return app::Text(text);
}

struct TextOfValue
{
    app::Text operator()(std::monostate) const { return app::Text(); }
    app::Text operator()(std::string_view text) const { return app::Text::Copy(text); }
    app::Text operator()(std::uint8_t number) const { return Printed("%u", unsigned { number }); }
    app::Text operator()(std::int16_t number) const { return Printed("%d", int { number }); }
    app::Text operator()(std::int32_t number) const { return Printed("%d", int { number }); }
    app::Text operator()(std::int64_t number) const
    {
        char digits[24];
        return app::Text(
            std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
    }
    // Widening to double is exact, and "%.6g" itself rounds to the 6 significant digits a float's
    // text keeps.
    app::Text operator()(float number) const
    {
        return Printed("%.6g", static_cast<double>(number));
    }
    app::Text operator()(double number) const { return Printed("%.13g", number); }
    app::Text operator()(bool logical) const { return app::Text(logical ? kTrue : kFalse); }
    app::Text operator()(DateTime dateTime) const { return DateTimeText(dateTime); }
};

} // namespace

app::Text ToText(const Value& value)
{
    return std::visit(TextOfValue {}, value);
}

} // namespace services
