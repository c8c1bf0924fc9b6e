// CompareText, TextLength and ConcatTexts over zero-terminated GBK texts.
#include "chat/text_helpers.h"

#include <cstddef>
#include <cstring>

namespace chat {

namespace {

std::string_view UpToFirstZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

std::int32_t CompareText(std::string_view a, std::string_view b)
{
    a = UpToFirstZero(a);
    b = UpToFirstZero(b);
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        // GBK lead bytes are above 0x7f, so the bytes must sort as unsigned.
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::int32_t TextLength(std::string_view text)
{
    return static_cast<std::int32_t>(UpToFirstZero(text).size());
}

app::Text ConcatTexts(std::initializer_list<std::string_view> parts)
{
    std::size_t total = 0;
    for (std::string_view part : parts)
        total += static_cast<std::size_t>(TextLength(part));
    // Allocate hands back zero-filled bytes, so the terminator is already in place.
    app::Text joined = app::Text::Allocate(total);
    char* next = joined.MutableData();
    for (std::string_view part : parts) {
        const auto length = static_cast<std::size_t>(TextLength(part));
        if (length != 0)
            std::memcpy(next, part.data(), length);
        next += length;
    }
    return joined;
}

} // namespace chat
