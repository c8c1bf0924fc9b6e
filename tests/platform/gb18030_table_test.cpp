// The program's own GB18030 conversion against glibc's iconv: every code point, every two- and
// four-byte code and a spread of byte soup must convert the same way.
#include "platform/gb18030_table.h"
#include "platform/gbk.h"
#include "tests/support/iconv_gb18030.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::u16string Utf16(char32_t codePoint)
{
    if (codePoint <= 0xFFFF)
        return std::u16string(1, static_cast<char16_t>(codePoint));
    codePoint -= 0x10000;
    return { static_cast<char16_t>(0xD800 + (codePoint >> 10)),
        static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)) };
}

std::string Hex(std::string_view bytes)
{
    std::string out;
    char buffer[4];
    for (const char byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(byte));
        out += buffer;
    }
    return out;
}

std::string Hex(std::u16string_view text)
{
    std::string out;
    char buffer[8];
    for (const char16_t unit : text) {
        std::snprintf(buffer, sizeof buffer, " %04X", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

// Both conversions of GBK text agree: in chunks of codes, one by one only within a chunk that
// differs, so that the names of the first few codes that differ are reported.
void ExpectSameReading(const std::vector<std::string>& codes, const char* what)
{
    constexpr std::size_t kChunk = 512;
    int reported = 0;
    std::size_t differing = 0;
    for (std::size_t start = 0; start < codes.size(); start += kChunk) {
        std::string chunk;
        for (std::size_t at = start; at < std::min(codes.size(), start + kChunk); ++at)
            chunk += codes[at];
        if (platform::GbkToUtf16(chunk) == iconv_gb18030::GbkToUtf16(chunk))
            continue;
        for (std::size_t at = start; at < std::min(codes.size(), start + kChunk); ++at) {
            const std::u16string ours = platform::GbkToUtf16(codes[at]);
            const std::u16string iconv = iconv_gb18030::GbkToUtf16(codes[at]);
            if (ours == iconv)
                continue;
            ++differing;
            if (reported++ < 10)
                ADD_FAILURE() << what << " " << Hex(codes[at]) << ": ours " << Hex(ours)
                              << ", iconv " << Hex(iconv);
        }
    }
    EXPECT_EQ(differing, 0u) << what;
}

TEST(Gb18030Table, ReadsEveryTwoByteCodeAsIconvDoes)
{
    std::vector<std::string> codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail)
            codes.push_back({ static_cast<char>(lead), static_cast<char>(trail) });
    }
    ExpectSameReading(codes, "two-byte code");
}

TEST(Gb18030Table, ReadsEveryFourByteCodeAsIconvDoes)
{
    std::vector<std::string> codes;
    codes.reserve(126 * 10 * 126 * 10);
    for (int first = 0x81; first <= 0xFE; ++first) {
        for (int second = 0x30; second <= 0x39; ++second) {
            for (int third = 0x81; third <= 0xFE; ++third) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth)
                    codes.push_back({ static_cast<char>(first), static_cast<char>(second),
                        static_cast<char>(third), static_cast<char>(fourth) });
            }
        }
    }
    ExpectSameReading(codes, "four-byte code");
}

TEST(Gb18030Table, WritesEveryCodePointAsIconvDoes)
{
    std::size_t differing = 0;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        const std::string ours = platform::Utf16ToGbk(Utf16(codePoint));
        const std::string iconv = iconv_gb18030::Utf16ToGbk(Utf16(codePoint));
        if (ours != iconv && differing++ < 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(codePoint) << ": ours "
                          << Hex(ours) << ", iconv " << Hex(iconv);
    }
    EXPECT_EQ(differing, 0u);
}

// Byte soup drawn from the bytes that matter (ASCII, leads, digits, the ends of the ranges, the
// private-use codes' bytes), so that cut-off and invalid sequences meet valid ones everywhere.
TEST(Gb18030Table, ReadsByteSoupAsIconvDoes)
{
    const unsigned char alphabet[] = { 0x00, 0x0A, 0x0D, 0x30, 0x31, 0x32, 0x35, 0x36, 0x39, 0x3A,
        0x40, 0x41, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x84, 0x90, 0x95, 0x96, 0xA1, 0xA4, 0xA6, 0xB6,
        0xB9, 0xBA, 0xD9, 0xE3, 0xE4, 0xFE, 0xFF };
    std::mt19937 random(20241212);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<std::size_t> length(1, 12);
    std::vector<std::string> soups;
    for (int count = 0; count < 50000; ++count) {
        std::string soup;
        for (std::size_t at = length(random); at > 0; --at)
            soup += static_cast<char>(alphabet[pick(random)]);
        soups.push_back(soup);
    }
    // Each on its own: a chunk would let one soup's cut-off end meet the next one's start.
    std::size_t differing = 0;
    for (const std::string& soup : soups) {
        const std::u16string ours = platform::GbkToUtf16(soup);
        const std::u16string iconv = iconv_gb18030::GbkToUtf16(soup);
        if (ours != iconv && differing++ < 10)
            ADD_FAILURE() << Hex(soup) << ": ours " << Hex(ours) << ", iconv " << Hex(iconv);
    }
    EXPECT_EQ(differing, 0u);
}

TEST(Gb18030Table, WritesUnpairedSurrogatesAsIconvDoes)
{
    const std::u16string text { u'a', 0xD800, u'b', 0xDC00, 0xDC00, 0xD83D };
    EXPECT_EQ(platform::Utf16ToGbk(text), iconv_gb18030::Utf16ToGbk(text));
    EXPECT_EQ(platform::Utf16ToGbk(text), "a?b???");
}

} // namespace
