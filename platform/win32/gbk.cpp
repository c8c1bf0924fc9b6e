// GBK to and from UTF-16 with the program's own GB18030 tables: the system's code pages are not
// used, so every system converts the same way, and the same way as the Linux build.
#include "platform/gbk.h"

#include "platform/gb18030_table.h"

namespace platform {

std::u16string GbkToUtf16(std::string_view gbk)
{
    return gb18030::GbkToUtf16(gbk);
}

std::string Utf16ToGbk(std::u16string_view text)
{
    return gb18030::Utf16ToGbk(text);
}

} // namespace platform
