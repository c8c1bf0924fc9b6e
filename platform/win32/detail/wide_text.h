// Inside the Win32 backend only: GBK texts as the system's UTF-16 and back.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// GBK bytes to UTF-16 and back (gbk.h, the program's own GB18030 conversion here), never
// through the system's code page. A NUL character, which no text of the program can hold, is left
// out of WideToGbk's result; everything around it is kept.
std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view text);

// Every CR LF, lone CR and lone LF as CR LF, the only line break a multi-line edit box shows.
std::wstring ToBoxLineBreaks(std::wstring_view text);

} // namespace platform::detail
