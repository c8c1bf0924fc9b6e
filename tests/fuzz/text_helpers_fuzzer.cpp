// CompareText, TextLength and ConcatTexts on texts cut from fuzz bytes, zero bytes and bytes above
// 0x7f included. Properties: comparing is antisymmetric, reflexive and agrees with the order of
// the texts up to their first zero byte as unsigned bytes; a join is as long as its parts and
// holds them in order.
#include "chat/text_helpers.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view UpToZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::vector<std::string> parts;
    while (parts.size() < 4 && provider.remaining_bytes() > 0)
        parts.push_back(provider.ConsumeRandomLengthString(256));
    parts.resize(4);
    // An empty part may stand for the absent text (an empty view without bytes).
    const auto view = [&](std::size_t index) {
        return parts[index].empty() && (index & 1) ? std::string_view()
                                                   : std::string_view(parts[index]);
    };

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view a = view(i);
        FUZZ_CHECK(chat::TextLength(a) == static_cast<std::int32_t>(UpToZero(a).size()));
        FUZZ_CHECK(chat::CompareText(a, a) == 0);
        for (std::size_t j = 0; j < parts.size(); ++j) {
            const std::string_view b = view(j);
            const std::int32_t order = chat::CompareText(a, b);
            FUZZ_CHECK(order == -1 || order == 0 || order == 1);
            FUZZ_CHECK(order == -chat::CompareText(b, a));
            // std::string compares as unsigned bytes (char_traits<char> compares as unsigned char).
            FUZZ_CHECK(order == Sign(std::string(UpToZero(a)).compare(std::string(UpToZero(b)))));
        }
    }
    // Transitivity over the three first texts.
    const std::string_view a = view(0), b = view(1), c = view(2);
    if (chat::CompareText(a, b) <= 0 && chat::CompareText(b, c) <= 0)
        FUZZ_CHECK(chat::CompareText(a, c) <= 0);

    const app::Text joined = chat::ConcatTexts({ view(0), view(1), view(2), view(3) });
    FUZZ_CHECK(!joined.IsAbsent());
    std::string expected;
    for (std::size_t i = 0; i < parts.size(); ++i)
        expected += UpToZero(view(i));
    FUZZ_CHECK(joined.View() == expected);
    FUZZ_CHECK(chat::TextLength(joined.View()) == static_cast<std::int32_t>(expected.size()));
    FUZZ_CHECK(joined.Data()[expected.size()] == '\0');
    return 0;
}
