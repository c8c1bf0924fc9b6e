// GBK to and from UTF-16 through glibc's iconv, for the tests only: the referee that the
// program's own GB18030 tables are held against. Same contract as platform/gbk.h.
#pragma once

#include <string>
#include <string_view>

namespace iconv_gb18030 {

std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view text);

} // namespace iconv_gb18030
