// The referee of the program's own GB18030 conversion: the same contract on glibc's iconv.
// iconv converts between GB18030 and code points (glibc's wchar_t); the UTF-16 side and the
// private-use codes are written here, a chunk at a time.
#include "tests/support/iconv_gb18030.h"

#include "platform/gb18030_table.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace iconv_gb18030 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char32_t), "glibc's wchar_t holds one code point");
constexpr const char* kCodePoints = "WCHAR_T";
constexpr const char* kGb18030 = "GB18030";
constexpr std::size_t kChunk = 1024;
// GB18030 takes at most four bytes for a code point.
constexpr std::size_t kMaxGb18030Length = 4;

constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

class Converter
{
public:
    Converter(const char* to, const char* from)
        : m_descriptor(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_descriptor);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Without the GB18030 module iconv cannot open; ASCII then still passes.
    bool IsOpen() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can of `in`, advancing it, into `out`; returns false at a sequence it
    // cannot convert (or a truncated one at the end), where `in` then stands.
    bool Convert(std::string_view& in, char*& out, std::size_t& outLeft)
    {
        char* input = const_cast<char*>(in.data());
        std::size_t inputLeft = in.size();
        const std::size_t result = iconv(m_descriptor, &input, &inputLeft, &out, &outLeft);
        const bool stopped = result == static_cast<std::size_t>(-1) && errno != E2BIG;
        in = std::string_view(input, inputLeft);
        if (stopped)
            iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
        return !stopped;
    }

private:
    iconv_t m_descriptor;
};

void AppendUtf16(char32_t codePoint, std::u16string& output)
{
    if (codePoint < 0x10000) {
        output.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    output.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    output.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Appends a GB18030 text as UTF-16. A sequence iconv cannot read becomes U+FFFD and one byte of
// it is skipped, so conversion always finishes.
void AppendFromGb18030(Converter& converter, std::string_view input, std::u16string& output)
{
    if (!converter.IsOpen()) {
        for (const char byte : input)
            output.push_back(static_cast<unsigned char>(byte) < 0x80 ? byte : u'\uFFFD');
        return;
    }
    std::array<char32_t, kChunk> chunk;
    while (!input.empty()) {
        char* out = reinterpret_cast<char*>(chunk.data());
        std::size_t outLeft = sizeof(chunk);
        const bool whole = converter.Convert(input, out, outLeft);
        const std::size_t count = (sizeof(chunk) - outLeft) / sizeof(char32_t);
        for (std::size_t i = 0; i < count; ++i)
            AppendUtf16(chunk[i], output);
        if (!whole) {
            output.push_back(u'\uFFFD');
            input.remove_prefix(1);
        }
    }
}

// Appends code points as GB18030. Private-use characters iconv has no code for take the codes
// of the table; anything else it cannot write becomes "?".
void AppendToGb18030(Converter& converter, std::u32string_view codePoints, std::string& output)
{
    if (!converter.IsOpen()) {
        for (const char32_t codePoint : codePoints)
            output.push_back(codePoint < 0x80 ? static_cast<char>(codePoint) : '?');
        return;
    }
    std::array<char, kChunk * kMaxGb18030Length> buffer;
    std::string_view input(
        reinterpret_cast<const char*>(codePoints.data()), codePoints.size() * sizeof(char32_t));
    while (!input.empty()) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const bool whole = converter.Convert(input, out, outLeft);
        output.append(buffer.data(), buffer.size() - outLeft);
        if (whole)
            continue;
        char32_t codePoint = 0;
        std::memcpy(&codePoint, input.data(), sizeof codePoint);
        if (const platform::gb18030::PrivateUseCode* code
            = platform::gb18030::FindPrivateUseByCodePoint(codePoint))
            output.append(reinterpret_cast<const char*>(code->bytes), 4);
        else
            output.push_back('?');
        input.remove_prefix(sizeof codePoint);
    }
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

std::u16string GbkToUtf16(std::string_view gbk)
{
    std::u16string output;
    if (gbk.empty())
        return output;
    output.reserve(gbk.size());
    Converter converter(kCodePoints, kGb18030);
    // Some of the private-use codes are codes that iconv reads as another character, so they
    // are taken out before iconv sees them.
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t length = SequenceLength(gbk, at);
        const platform::gb18030::PrivateUseCode* code = length == 4 && at + 4 <= gbk.size()
            ? platform::gb18030::FindPrivateUseByBytes(gbk.substr(at, 4))
            : nullptr;
        if (!code) {
            at += length;
            continue;
        }
        AppendFromGb18030(converter, gbk.substr(pieceStart, at - pieceStart), output);
        AppendUtf16(code->codePoint, output);
        at += 4;
        pieceStart = at;
    }
    if (pieceStart < gbk.size())
        AppendFromGb18030(converter, gbk.substr(pieceStart), output);
    return output;
}

std::string Utf16ToGbk(std::u16string_view text)
{
    std::string output;
    if (text.empty())
        return output;
    output.reserve(text.size() * 2);
    Converter converter(kGb18030, kCodePoints);
    std::array<char32_t, kChunk> chunk;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t count = 0;
        while (count < chunk.size() && at < text.size()) {
            char32_t unit = text[at++];
            if (IsHighSurrogate(unit) && at < text.size() && IsLowSurrogate(text[at]))
                unit = 0x10000 + ((unit - 0xD800) << 10) + (text[at++] - 0xDC00);
            else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
                unit = U'?';
            chunk[count++] = unit;
        }
        AppendToGb18030(converter, std::u32string_view(chunk.data(), count), output);
    }
    return output;
}

} // namespace iconv_gb18030
