// The program's own GB18030 conversion, in portable C++, behind gbk.h on every system. It converts
// every code point and every code as glibc's iconv does (the tables are generated from it, and
// the tests hold the two side by side), private-use characters included.
//
// Provides: GBK bytes (read as GB18030, its superset) to and from UTF-16, with iconv's
// replacements for bytes that are no GB18030 and for unpaired surrogates.
// Leaves out: UTF-8 (a backend that speaks it converts from UTF-16 itself), streaming.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::gb18030 {

// The code point of the GB18030 sequence at the start of `bytes` and its length (1, 2 or 4);
// length 0 when no valid sequence starts there. Reads plain GB18030 as glibc does: the
// private-use characters the program keeps apart are the business of the text functions.
struct Decoded
{
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Decoded DecodeSequence(std::string_view bytes);

// The 24 private-use characters whose old GBK codes glibc now reads as the standard characters
// that took their places (A6D9 is U+FE10 now, FE51 is U+20087), leaving them no code at all. They
// keep the four-byte codes that the 2005 mapping gave to those characters: codes that glibc either
// does not read at all or reads as a character it writes with its two-byte code, so no other
// character loses its form. Both builds' conversions give and read these codes themselves.
struct PrivateUseCode
{
    char32_t codePoint;
    unsigned char bytes[4];
};
// The private-use character whose own code is exactly these four bytes, or nullptr.
const PrivateUseCode* FindPrivateUseByBytes(std::string_view fourBytes);
// The entry of `codePoint` when it is one of the 24, or nullptr.
const PrivateUseCode* FindPrivateUseByCodePoint(char32_t codePoint);

// Appends the GB18030 bytes of `codePoint` as glibc writes them; returns false, appending
// nothing, for a code point glibc has no code for (a surrogate, beyond U+10FFFF, or one of the
// private-use characters the text functions give codes of their own).
bool EncodeCodePoint(char32_t codePoint, std::string& output);

// GBK text to UTF-16. Every byte that starts no valid sequence, and every byte of a sequence
// cut off by the end of the text, becomes U+FFFD; the rest is read on. The 24 private-use
// characters whose old GBK codes now stand for standard characters come from four-byte codes of
// their own (U+E78D from 84 31 82 36, ...).
std::u16string GbkToUtf16(std::string_view gbk);
// UTF-16 to GBK: every character keeps a code, those GBK lacks their four-byte GB18030 form,
// the 24 private-use characters their own codes. An unpaired surrogate becomes "?".
std::string Utf16ToGbk(std::u16string_view text);

} // namespace platform::gb18030
