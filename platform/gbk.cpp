// GB18030 conversion with glibc's iconv. GB18030 is a superset of GBK in which every GBK text
// keeps its bytes and every other character still has a form, so nothing typed is ever lost.
#include "platform/gbk.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// glibc reads the GBK codes that once stood for these private-use characters as the characters
// the standard has since given them (A6D9 is U+FE10 now, FE51 is U+20087), and has no code left
// for the private-use characters themselves. They keep the four-byte codes that the 2005 mapping
// gave to the characters that took their places: codes that glibc either does not read at all or
// reads as a character it writes with the two-byte code, so no other character loses its form.
struct PrivateUseCode
{
    char32_t codePoint;
    std::array<unsigned char, 4> bytes;
};

constexpr PrivateUseCode kPrivateUseCodes[] = {
    { 0xE78D, { 0x84, 0x31, 0x82, 0x36 } },
    { 0xE78E, { 0x84, 0x31, 0x82, 0x38 } },
    { 0xE78F, { 0x84, 0x31, 0x82, 0x37 } },
    { 0xE790, { 0x84, 0x31, 0x82, 0x39 } },
    { 0xE791, { 0x84, 0x31, 0x83, 0x30 } },
    { 0xE792, { 0x84, 0x31, 0x83, 0x31 } },
    { 0xE793, { 0x84, 0x31, 0x83, 0x32 } },
    { 0xE794, { 0x84, 0x31, 0x83, 0x33 } },
    { 0xE795, { 0x84, 0x31, 0x83, 0x34 } },
    { 0xE796, { 0x84, 0x31, 0x83, 0x35 } },
    { 0xE816, { 0x95, 0x32, 0x90, 0x31 } },
    { 0xE817, { 0x95, 0x32, 0x90, 0x33 } },
    { 0xE818, { 0x95, 0x32, 0x97, 0x30 } },
    { 0xE81E, { 0x82, 0x35, 0x90, 0x37 } },
    { 0xE826, { 0x82, 0x35, 0x90, 0x38 } },
    { 0xE82B, { 0x82, 0x35, 0x90, 0x39 } },
    { 0xE82C, { 0x82, 0x35, 0x91, 0x30 } },
    { 0xE831, { 0x95, 0x36, 0xB9, 0x37 } },
    { 0xE832, { 0x82, 0x35, 0x91, 0x31 } },
    { 0xE83B, { 0x96, 0x30, 0xBA, 0x35 } },
    { 0xE843, { 0x82, 0x35, 0x91, 0x32 } },
    { 0xE854, { 0x82, 0x35, 0x91, 0x33 } },
    { 0xE855, { 0x96, 0x35, 0xB6, 0x30 } },
    { 0xE864, { 0x82, 0x35, 0x91, 0x34 } },
};

const PrivateUseCode* FindByBytes(std::string_view fourBytes)
{
    for (const PrivateUseCode& code : kPrivateUseCodes) {
        if (std::string_view(reinterpret_cast<const char*>(code.bytes.data()), 4) == fourBytes)
            return &code;
    }
    return nullptr;
}

const PrivateUseCode* FindByCodePoint(char32_t codePoint)
{
    for (const PrivateUseCode& code : kPrivateUseCodes) {
        if (code.codePoint == codePoint)
            return &code;
    }
    return nullptr;
}

// Writes what iconv could not: returns how many input bytes it took, or 0 to leave the byte to
// the replacement.
using Fallback = std::size_t (*)(std::string_view rest, std::string& output);

// Converts with one descriptor per call; a bad byte that the fallback does not take is replaced
// and skipped, so conversion always finishes.
void Convert(const char* to, const char* from, std::string_view input, std::string_view replacement,
    Fallback fallback, std::string& output)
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
            taken = 1;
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

void AppendUtf8(char32_t codePoint, std::string& output)
{
    // Only private-use characters of the basic plane come here: three bytes.
    output.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    output.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

std::size_t PrivateUseToGbk(std::string_view rest, std::string& output)
{
    if (rest.size() < 3)
        return 0;
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(rest[index]); };
    if ((byte(0) & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
        return 0;
    const char32_t codePoint
        = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    const PrivateUseCode* code = FindByCodePoint(codePoint);
    if (!code)
        return 0;
    output.append(reinterpret_cast<const char*>(code->bytes.data()), 4);
    return 3;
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

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    // Some of the private-use codes are codes that iconv reads as another character, so they
    // are taken out before iconv sees them.
    std::string output;
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t length = SequenceLength(gbk, at);
        const PrivateUseCode* code
            = length == 4 && at + 4 <= gbk.size() ? FindByBytes(gbk.substr(at, 4)) : nullptr;
        if (!code) {
            at += length;
            continue;
        }
        Convert("UTF-8", "GB18030", gbk.substr(pieceStart, at - pieceStart), "\xef\xbf\xbd",
            nullptr, output);
        AppendUtf8(code->codePoint, output);
        at += 4;
        pieceStart = at;
    }
    Convert("UTF-8", "GB18030", gbk.substr(std::min(pieceStart, gbk.size())), "\xef\xbf\xbd",
        nullptr, output);
    return output;
}

std::string Utf8ToGbk(std::string_view utf8)
{
    std::string output;
    Convert("GB18030", "UTF-8", utf8, "?", &PrivateUseToGbk, output);
    return output;
}

} // namespace platform
