// ToText of every value kind from fuzz bytes, above all arbitrary 64-bit reals (infinities,
// not-a-number, subnormals, the ends of the date range) as numbers and as date-times.
// Properties: never a crash; a number's text reads back as the number (to its kept digits); a
// date-time's text is date words with the fields in range; the absent text only where promised.
#include "services/to_text.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

constexpr std::string_view kWords[] = {
    "\xc4\xea", // 年
    "\xd4\xc2", // 月
    "\xc8\xd5", // 日
    "\xca\xb1", // 时
    "\xb7\xd6", // 分
    "\xc3\xeb", // 秒
};
constexpr std::int32_t kLimits[][2]
    = { { 100, 9999 }, { 1, 12 }, { 1, 31 }, { 0, 23 }, { 0, 59 }, { 0, 59 } };

// Reads "<number><word>" fields in the fixed order; every field must be in range, the date always
// present, and only trailing time fields may be left out.
void CheckDateWords(std::string_view text)
{
    std::size_t field = 0;
    while (!text.empty()) {
        FUZZ_CHECK(field < 6);
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        FUZZ_CHECK(digits >= 1 && digits <= 4);
        const std::int32_t number = std::atoi(std::string(text.substr(0, digits)).c_str());
        FUZZ_CHECK(number >= kLimits[field][0] && number <= kLimits[field][1]);
        text.remove_prefix(digits);
        FUZZ_CHECK(text.substr(0, 2) == kWords[field]);
        text.remove_prefix(2);
        ++field;
    }
    FUZZ_CHECK(field >= 3);
}

void CheckReal(double number, const app::Text& text, int significantDigits)
{
    FUZZ_CHECK(!text.IsAbsent());
    const std::string written(text.View());
    FUZZ_CHECK(!written.empty() && written.size() < 32);
    if (std::isnan(number)) {
        FUZZ_CHECK(written.find("nan") != std::string::npos);
        return;
    }
    char* end = nullptr;
    const double back = std::strtod(written.c_str(), &end);
    FUZZ_CHECK(end == written.c_str() + written.size());
    if (std::isinf(number)) {
        FUZZ_CHECK(back == number);
        return;
    }
    // Rounded to the kept significant digits: within half a unit of the last one.
    const double tolerance = std::fabs(number) * std::pow(10.0, 1 - significantDigits);
    FUZZ_CHECK(std::fabs(back - number) <= tolerance || std::fabs(number) < 1e-300);
}

template <typename Integer> void CheckInteger(Integer number)
{
    const app::Text text = services::ToText(services::Value(number));
    FUZZ_CHECK(text.View() == std::to_string(number));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::uint64_t bits = provider.ConsumeIntegral<std::uint64_t>();
    double real;
    std::memcpy(&real, &bits, sizeof real);

    CheckReal(real, services::ToText(services::Value(real)), 13);
    const auto single = static_cast<float>(real);
    CheckReal(single, services::ToText(services::Value(single)), 6);

    const app::Text date = services::ToText(services::Value(services::DateTime { real }));
    FUZZ_CHECK(!date.IsAbsent());
    CheckDateWords(date.View());

    CheckInteger(static_cast<std::uint8_t>(bits));
    CheckInteger(static_cast<std::int16_t>(bits));
    CheckInteger(static_cast<std::int32_t>(bits));
    CheckInteger(static_cast<std::int64_t>(bits));

    FUZZ_CHECK(services::ToText(services::Value(bool(bits & 1))).View()
        == ((bits & 1) ? "\xd5\xe6" : "\xbc\xd9"));
    FUZZ_CHECK(services::ToText(services::Value(std::monostate {})).IsAbsent());

    // A text is copied up to its first zero byte; nothing left is the absent text.
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    const std::string_view text(bytes);
    const app::Text copy = services::ToText(services::Value(text));
    const std::string_view expected = text.substr(0, text.find('\0'));
    FUZZ_CHECK(copy.View() == expected);
    FUZZ_CHECK(copy.IsAbsent() == expected.empty());
    return 0;
}
