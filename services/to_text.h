// ToText: the text form of every value kind, date-times in Chinese date words.
#pragma once

#include "app/text.h"
#include "services/date_time.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace services {

// A value of any kind the program passes around. std::monostate is a kind with no text form; a
// string_view is a text, an empty one standing for the absent text.
using Value = std::variant<std::monostate, std::string_view, std::uint8_t, std::int16_t,
    std::int32_t, std::int64_t, float, double, bool, DateTime>;

// A new GBK text for the value, or the absent text where the result would be empty (an empty
// text, a kind with no text form). Texts are copied up to their first zero byte; integers are
// plain decimal; a float is rounded to 6 significant digits and written as "%.6g", a double as
// "%.13g"; a logical value is "真" or "假"; a date-time is written in date words to the nearest
// second, "2024年3月5日14时7分9秒", with trailing zero time fields left out ("2024年3月5日14时",
// "2024年3月5日" at midnight), after the clamping of BreakDownDateTime. Never absent for a
// date-time.
app::Text ToText(const Value& value);

} // namespace services
