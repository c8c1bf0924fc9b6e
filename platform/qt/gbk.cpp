// GB18030 conversion with glibc's iconv. GB18030 is a superset of GBK in which every GBK text
// keeps its bytes and every other character still has a form, so nothing typed is ever lost.
#include "platform/gbk.h"

#include "platform/gb18030_table.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace platform {

namespace {

// UTF-16 is handed to iconv as the bytes it has in memory.
static_assert(std::endian::native == std::endian::little);
constexpr const char* kUtf16 = "UTF-16LE";
constexpr std::size_t kUtf16Unit = sizeof(char16_t);

// Writes what iconv could not: returns how many input bytes it took, or 0 to leave the input to
// the replacement.
using Fallback = std::size_t (*)(std::string_view rest, std::string& output);

// Converts with one descriptor per call. A sequence iconv cannot convert that the fallback does
// not take is replaced, and one input unit of `unitSize` bytes skipped, so conversion always
// finishes.
void Convert(const char* to, const char* from, std::string_view input, std::size_t unitSize,
    std::string_view replacement, Fallback fallback, std::string& output)
{
    if (input.empty())
        return;
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1)) {
        output.append(input);
        return;
    }
    std::size_t written = output.size();
    output.resize(written + input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: a sequence iconv cannot convert, or a truncated one.
        output.resize(written);
        std::size_t taken = fallback ? fallback(std::string_view(in, inLeft), output) : 0;
        if (taken == 0) {
            output.append(replacement);
            taken = std::min(unitSize, inLeft);
        }
        in += taken;
        inLeft -= taken;
        written = output.size();
        output.resize(written + inLeft * 2 + 16);
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(descriptor);
    output.resize(written);
}

void AppendUtf16(char16_t unit, std::string& output)
{
    output.push_back(static_cast<char>(unit & 0xFF));
    output.push_back(static_cast<char>(unit >> 8));
}

std::size_t PrivateUseToGbk(std::string_view rest, std::string& output)
{
    if (rest.size() < kUtf16Unit)
        return 0;
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(rest[index]); };
    const gb18030::PrivateUseCode* code
        = gb18030::FindPrivateUseByCodePoint(static_cast<char32_t>(byte(0) | byte(1) << 8));
    if (!code)
        return 0;
    output.append(reinterpret_cast<const char*>(code->bytes), 4);
    return kUtf16Unit;
}

// The length of the GB18030 sequence that starts at `at`, as its first two bytes tell: four when
// a lead byte is followed by a digit, two after any other lead byte, one otherwise.
std::size_t SequenceLength(std::string_view gbk, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(gbk[at]);
    if (lead < 0x81 || lead == 0xFF || at + 1 >= gbk.size())
        return 1;
    const auto second = static_cast<unsigned char>(gbk[at + 1]);
    return second >= 0x30 && second <= 0x39 ? 4 : 2;
}

std::u16string FromBytes(const std::string& bytes)
{
    std::u16string text(bytes.size() / kUtf16Unit, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * kUtf16Unit);
    return text;
}

} // namespace

std::u16string GbkToUtf16(std::string_view gbk)
{
    // The replacement character U+FFFD, as UTF-16LE bytes.
    constexpr std::string_view kReplacement = "\xfd\xff";
    // Some of the private-use codes are codes that iconv reads as another character, so they
    // are taken out before iconv sees them.
    std::string bytes;
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t length = SequenceLength(gbk, at);
        const gb18030::PrivateUseCode* code = length == 4 && at + 4 <= gbk.size()
            ? gb18030::FindPrivateUseByBytes(gbk.substr(at, 4))
            : nullptr;
        if (!code) {
            at += length;
            continue;
        }
        Convert(kUtf16, "GB18030", gbk.substr(pieceStart, at - pieceStart), 1, kReplacement,
            nullptr, bytes);
        AppendUtf16(static_cast<char16_t>(code->codePoint), bytes);
        at += 4;
        pieceStart = at;
    }
    Convert(kUtf16, "GB18030", gbk.substr(std::min(pieceStart, gbk.size())), 1, kReplacement,
        nullptr, bytes);
    return FromBytes(bytes);
}

std::string Utf16ToGbk(std::u16string_view text)
{
    std::string output;
    const std::string_view bytes(
        reinterpret_cast<const char*>(text.data()), text.size() * kUtf16Unit);
    Convert("GB18030", kUtf16, bytes, kUtf16Unit, "?", &PrivateUseToGbk, output);
    return output;
}

} // namespace platform
