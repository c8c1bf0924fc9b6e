// GBK texts for the W-functions.
#include "platform/win32/detail/wide_text.h"

#include "platform/gbk.h"

namespace platform::detail {

std::wstring GbkToWide(std::string_view gbk)
{
    const std::u16string text = GbkToUtf16(gbk);
    return std::wstring(text.begin(), text.end());
}

std::string WideToGbk(std::wstring_view text)
{
    std::u16string kept;
    kept.reserve(text.size());
    for (const wchar_t unit : text) {
        if (unit != L'\0')
            kept.push_back(static_cast<char16_t>(unit));
    }
    return Utf16ToGbk(kept);
}

std::wstring ToBoxLineBreaks(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t unit = text[at];
        if (unit == L'\r' || unit == L'\n') {
            result += L"\r\n";
            if (unit == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n')
                ++at;
            continue;
        }
        result.push_back(unit);
    }
    return result;
}

} // namespace platform::detail
