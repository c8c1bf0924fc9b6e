// The program's one text conversion: its GBK texts to and from UTF-16, the Unicode form the
// window system's strings take. Both directions go through GB18030, GBK's superset, in which
// every GBK text keeps its bytes and every other character has a form, so nothing typed is lost.
//
// Provides: both directions for any input, never throwing, never stopping at bad input. Portable:
// the program's own GB18030 tables (gb18030_table.h), the same bytes on every system; no backend
// converts texts itself.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Invalid or truncated byte sequences become U+FFFD, one per offending byte; the rest is kept.
std::u16string GbkToUtf16(std::string_view gbk);

// Every character survives: those that GBK lacks take their four-byte GB18030 form. The 24
// private-use characters whose old GBK codes now stand for standard characters (U+E78D-E796,
// U+E816-E818, U+E81E, ...) take the four-byte codes that the 2005 mapping gave to those standard
// characters, and GbkToUtf16 reads them back as themselves. An unpaired surrogate becomes "?",
// one per code unit; the rest is kept.
std::string Utf16ToGbk(std::u16string_view text);

} // namespace platform
