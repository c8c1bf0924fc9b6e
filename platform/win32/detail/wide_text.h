// Inside the Win32 backend only: GBK texts as the system's UTF-16 and back.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16 units");

// The system's UTF-16 text as the portable rules take it.
inline std::u16string_view Utf16Of(std::wstring_view text)
{
    return { reinterpret_cast<const char16_t*>(text.data()), text.size() };
}

// GBK bytes to UTF-16 and back (gbk.h, the program's own GB18030 conversion here), never
// through the system's code page. A NUL character, which no text of the program can hold, is left
// out of WideToGbk's result; everything around it is kept.
std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view text);

// Every CR LF, lone CR and lone LF as CR LF, the only line break a multi-line edit box shows.
std::wstring ToBoxLineBreaks(std::wstring_view text);

} // namespace platform::detail
