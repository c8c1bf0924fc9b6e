// The GB18030 conversion both ways, on arbitrary bytes taken once as GBK and once as UTF-16.
// Properties: the result is always valid in its target encoding; a valid GBK text comes back byte
// for byte; valid UTF-16 comes back character for character; invalid input gives replacements and
// never stops the conversion.
#include "platform/gbk.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

template <typename Char> std::size_t Count(std::basic_string_view<Char> text, Char part)
{
    std::size_t count = 0;
    for (const Char character : text)
        count += character == part;
    return count;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Every surrogate in a pair, high before low.
bool IsValidUtf16(std::u16string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsLowSurrogate(text[at]))
            return false;
        if (IsHighSurrogate(text[at])) {
            if (at + 1 == text.size() || !IsLowSurrogate(text[at + 1]))
                return false;
            ++at;
        }
    }
    return true;
}

constexpr char16_t kReplacementCharacter = 0xFFFD;

// Whether the text holds a character of the private-use stretch U+E78D-U+E864, where the
// program keeps four-byte codes of its own for the characters glibc's converter has no code for
// (platform/gbk.h). There iconv is no referee: it reads those codes as nothing or as another
// character.
bool HoldsRemappedPrivateUse(std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (unit >= 0xE78D && unit <= 0xE864)
            return true;
    }
    return false;
}

std::u16string FromBytes(const std::string& bytes)
{
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return text;
}

void CheckGbkToUtf16(std::string_view gbk)
{
    const std::u16string text = platform::GbkToUtf16(gbk);
    // Always valid UTF-16, whatever came in.
    FUZZ_CHECK(IsValidUtf16(text));
    const auto strict = Strict("UTF-16LE", "GB18030", gbk);
    if (strict) {
        // Valid input: the same as the strict conversion, and back byte for byte.
        if (!HoldsRemappedPrivateUse(text))
            FUZZ_CHECK(text == FromBytes(*strict));
        FUZZ_CHECK(platform::Utf16ToGbk(text) == gbk);
    } else if (!HoldsRemappedPrivateUse(text)) {
        // An invalid byte becomes one replacement character, so there are never more
        // replacements than bytes.
        const std::size_t replacements
            = Count(std::u16string_view(text), kReplacementCharacter);
        FUZZ_CHECK(replacements >= 1);
        FUZZ_CHECK(replacements <= gbk.size());
    }
}

void CheckUtf16ToGbk(std::u16string_view text)
{
    const std::string gbk = platform::Utf16ToGbk(text);
    // Always readable back, as valid UTF-16.
    const std::u16string readBack = platform::GbkToUtf16(gbk);
    FUZZ_CHECK(IsValidUtf16(readBack));
    if (!HoldsRemappedPrivateUse(readBack)) {
        // Valid GB18030 by the strict conversion as well.
        const auto back = Strict("UTF-16LE", "GB18030", gbk);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(readBack == FromBytes(*back));
    }
    if (IsValidUtf16(text)) {
        // Every character survives, those beyond GBK in their four-byte form.
        FUZZ_CHECK(readBack == text);
    } else {
        // Each unpaired surrogate is one '?'; the rest still converts.
        const std::size_t before = Count(text, u'?');
        const std::size_t after = Count(std::string_view(gbk), '?');
        FUZZ_CHECK(after > before);
        FUZZ_CHECK(after <= before + text.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckGbkToUtf16(bytes);
    // The same bytes as UTF-16 code units; an odd last byte is left out.
    const std::u16string text = FromBytes(std::string(bytes));
    CheckUtf16ToGbk(text);
    return 0;
}
