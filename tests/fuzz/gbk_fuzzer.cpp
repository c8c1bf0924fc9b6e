// The GB18030 conversion both ways, on arbitrary bytes taken once as GBK and once as UTF-8.
// Properties: the result is always valid in its target encoding; a valid GBK text comes back byte
// for byte; valid UTF-8 comes back character for character; an invalid byte gives exactly one
// replacement and never stops the conversion.
#include "platform/gbk.h"
#include "tests/fuzz/fuzz_check.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The strict conversion: nullopt when any byte is invalid or a sequence is cut short.
std::optional<std::string> Strict(const char* to, const char* from, std::string_view input)
{
    iconv_t descriptor = iconv_open(to, from);
    FUZZ_CHECK(descriptor != reinterpret_cast<iconv_t>(-1));
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
    iconv_close(descriptor);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::size_t Count(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF. (iconv's own UTF-8 to UTF-8 lets some of these through, so it is no referee.)
bool IsValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            codePoint = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            codePoint = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (next & 0x3f);
        }
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000)
            || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        at += length;
    }
    return true;
}

constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";

// Whether the text holds a character of the private-use stretch U+E78D-U+E864, where the
// program keeps four-byte codes of its own for the characters glibc's converter has no code for
// (platform/gbk.h). There iconv is no referee: it reads those codes as nothing or as another
// character.
bool HoldsRemappedPrivateUse(std::string_view utf8)
{
    for (std::size_t at = 0; at + 2 < utf8.size(); ++at) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead != 0xee)
            continue;
        const auto second = static_cast<unsigned char>(utf8[at + 1]);
        const auto third = static_cast<unsigned char>(utf8[at + 2]);
        const std::uint32_t codePoint = 0xe000 | (second & 0x3f) << 6 | (third & 0x3f);
        if (codePoint >= 0xe78d && codePoint <= 0xe864)
            return true;
    }
    return false;
}

void CheckGbkToUtf8(std::string_view gbk)
{
    const std::string utf8 = platform::GbkToUtf8(gbk);
    // Always valid UTF-8, whatever came in.
    FUZZ_CHECK(IsValidUtf8(utf8));
    // An invalid byte becomes one replacement character, so there are never more replacements
    // than bytes beyond those the input itself holds as the character.
    const auto strict = Strict("UTF-8", "GB18030", gbk);
    if (strict) {
        // Valid input: the same as the strict conversion, and back byte for byte.
        if (!HoldsRemappedPrivateUse(utf8))
            FUZZ_CHECK(utf8 == *strict);
        FUZZ_CHECK(platform::Utf8ToGbk(utf8) == gbk);
    } else if (!HoldsRemappedPrivateUse(utf8)) {
        FUZZ_CHECK(Count(utf8, kReplacementCharacter) >= 1);
        FUZZ_CHECK(Count(utf8, kReplacementCharacter) <= gbk.size());
    }
}

void CheckUtf8ToGbk(std::string_view utf8)
{
    const std::string gbk = platform::Utf8ToGbk(utf8);
    // Always readable back, as valid UTF-8.
    const std::string readBack = platform::GbkToUtf8(gbk);
    FUZZ_CHECK(IsValidUtf8(readBack));
    if (!HoldsRemappedPrivateUse(readBack)) {
        // Valid GB18030 by the strict conversion as well.
        const auto back = Strict("UTF-8", "GB18030", gbk);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(readBack == *back);
    }
    if (IsValidUtf8(utf8)) {
        // Every character survives, those beyond GBK in their four-byte form.
        FUZZ_CHECK(readBack == utf8);
    } else {
        // Each offending byte is one '?'; the rest still converts.
        FUZZ_CHECK(Count(gbk, "?") > Count(utf8, "?"));
        FUZZ_CHECK(Count(gbk, "?") <= Count(utf8, "?") + utf8.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckGbkToUtf8(bytes);
    CheckUtf8ToGbk(bytes);
    return 0;
}
