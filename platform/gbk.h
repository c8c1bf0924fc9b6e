// The only text conversion of the program: GBK bytes (read as GB18030, its superset) to and from
// UTF-8, with glibc's iconv.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Invalid or truncated byte sequences become U+FFFD, one per offending byte; nothing throws.
std::string GbkToUtf8(std::string_view gbk);
// Every character survives: those that GBK lacks take their four-byte GB18030 form. The 24
// private-use characters whose old GBK codes now stand for standard characters (U+E78D-E796,
// U+E816-E818, U+E81E, ...) take the four-byte codes that the 2005 mapping gave to those standard
// characters, and GbkToUtf8 reads them back as themselves. Invalid UTF-8 becomes "?" per
// offending byte.
std::string Utf8ToGbk(std::string_view utf8);

} // namespace platform
