// GBK to and from UTF-16 with the program's own GB18030 tables, on every system: no system
// converter is loaded, and every build converts every text the same way.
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
