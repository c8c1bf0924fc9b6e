// GBK texts for the W-functions.
#include "platform/win32/detail/wide_text.h"

#include "platform/detail/native_text.h"
#include "platform/gbk.h"

namespace platform::detail {

std::wstring GbkToWide(std::string_view gbk)
{
    const std::u16string text = GbkToUtf16(gbk);
    // Each char16_t unit is copied as one wchar_t, which the header's static_assert makes the same
    // size, so surrogate pairs stay intact.
    return std::wstring(text.begin(), text.end());
}

std::string WideToGbk(std::wstring_view text)
{
    return GbkWithoutNul(Utf16Of(text));
}

std::wstring ToBoxLineBreaks(std::wstring_view text)
{
    std::wstring result;
    // Room for about one added unit per 16, as each lone CR or LF grows to two; more breaks only
    // make the string grow.
    result.reserve(text.size() + text.size() / 16);
    ForEachPieceWithLineBreaks(Utf16Of(text), u"\r\n", [&](std::u16string_view piece) {
        result.append(reinterpret_cast<const wchar_t*>(piece.data()), piece.size());
    });
    return result;
}

} // namespace platform::detail
