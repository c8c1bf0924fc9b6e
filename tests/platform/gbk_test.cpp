// The one text conversion of the program: every character must come back as it went in, and bad
// bytes must neither crash nor stop the conversion.
#include "platform/gbk.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Utf8(char32_t codePoint)
{
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

bool IsSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// The code points whose round trip fails, each converted on its own.
std::vector<char32_t> FailingRoundTrips(const std::vector<char32_t>& codePoints)
{
    std::vector<char32_t> failing;
    for (const char32_t codePoint : codePoints) {
        const std::string text = Utf8(codePoint);
        if (platform::GbkToUtf8(platform::Utf8ToGbk(text)) != text)
            failing.push_back(codePoint);
    }
    return failing;
}

std::string Hex(const std::vector<char32_t>& codePoints)
{
    std::string out;
    char buffer[16];
    for (std::size_t index = 0; index < codePoints.size() && index < 40; ++index) {
        std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(codePoints[index]));
        out += buffer;
    }
    return out + (codePoints.size() > 40 ? " ..." : "");
}

TEST(Gbk, ConvertsBothWays)
{
    struct Row
    {
        const char* name;
        std::string gbk;
        std::string utf8;
    };
    const Row rows[] = {
        { "empty", "", "" },
        { "ASCII", "hello, 123", "hello, 123" },
        { "Chinese", "\xba\xcc\xba\xcc\xa3\xba", "禾禾：" },
        { "mixed with line breaks", "a\r\n\xc4\xe3\xba\xc3\r\n", "a\r\n你好\r\n" },
        { "emoji, four bytes in GB18030", "\x94\x39\xfc\x36", "😀" },
        { "a character GBK lacks in the BMP", "\x81\x30\x81\x30", "\xc2\x80" },
        { "control characters pass", std::string("\x01\t\x1f", 3), std::string("\x01\t\x1f", 3) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::GbkToUtf8(row.gbk), row.utf8);
        EXPECT_EQ(platform::Utf8ToGbk(row.utf8), row.gbk);
    }
}

TEST(Gbk, EveryCharacterOfTheBasicPlaneComesBack)
{
    std::vector<char32_t> codePoints;
    for (char32_t codePoint = 1; codePoint <= 0xFFFF; ++codePoint) {
        if (!IsSurrogate(codePoint))
            codePoints.push_back(codePoint);
    }
    // All in one text first, which is quick; one by one only to name the ones that fail.
    std::string all;
    for (const char32_t codePoint : codePoints)
        all += Utf8(codePoint);
    if (platform::GbkToUtf8(platform::Utf8ToGbk(all)) == all)
        return;
    const std::vector<char32_t> failing = FailingRoundTrips(codePoints);
    ADD_FAILURE() << failing.size() << " characters do not come back:" << Hex(failing);
}

TEST(Gbk, ASampleOfTheOtherPlanesComesBack)
{
    std::vector<char32_t> codePoints;
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 97)
        codePoints.push_back(codePoint);
    // The characters that took the places of private-use characters, and the planes' ends.
    for (const char32_t codePoint : { 0x20087u, 0x20089u, 0x200CCu, 0x215D7u, 0x2298Fu, 0x241FEu,
             0x1F600u, 0x10000u, 0x10FFFFu })
        codePoints.push_back(codePoint);
    const std::vector<char32_t> failing = FailingRoundTrips(codePoints);
    EXPECT_TRUE(failing.empty()) << failing.size() << " do not come back:" << Hex(failing);
}

TEST(Gbk, PrivateUseCharactersWhoseOldCodesWereReassignedKeepCodesOfTheirOwn)
{
    const char32_t reassigned[] = { 0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794,
        0xE795, 0xE796, 0xE816, 0xE817, 0xE818, 0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831, 0xE832,
        0xE83B, 0xE843, 0xE854, 0xE855, 0xE864 };
    std::vector<std::string> codes;
    for (const char32_t codePoint : reassigned) {
        const std::string gbk = platform::Utf8ToGbk(Utf8(codePoint));
        EXPECT_EQ(gbk.size(), 4u) << Hex({ codePoint });
        EXPECT_EQ(platform::GbkToUtf8(gbk), Utf8(codePoint)) << Hex({ codePoint });
        codes.push_back(gbk);
    }
    // Amid other text, as a pasted message carries them.
    const std::string message = "a" + Utf8(0xE78D) + Utf8(0xE816) + Utf8(0xE864) + "b";
    EXPECT_EQ(platform::GbkToUtf8(platform::Utf8ToGbk(message)), message);
    // The characters that now have the old two-byte codes keep them.
    EXPECT_EQ(platform::Utf8ToGbk(Utf8(0xFE10)), "\xa6\xd9");
    EXPECT_EQ(platform::Utf8ToGbk(Utf8(0x20087)), "\xfe\x51");
    EXPECT_EQ(platform::GbkToUtf8("\xa6\xd9"), Utf8(0xFE10));
}

TEST(Gbk, EveryTwoByteCodeKeepsItsBytes)
{
    std::vector<std::string> changed;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string code { static_cast<char>(lead), static_cast<char>(trail) };
            if (platform::Utf8ToGbk(platform::GbkToUtf8(code)) != code)
                changed.push_back(code);
        }
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " two-byte codes change";
}

// Bad input is replaced piece by piece and the conversion goes on after it.
struct BadInput
{
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Gbk, InvalidGbkBecomesReplacementCharactersAndTheRestIsKept)
{
    const std::string replacement = "\xef\xbf\xbd";
    const BadInput cases[] = {
        { "lone 0x80",
            "a\x80"
            "b",
            "a" + replacement + "b" },
        { "0xFF",
            "a\xff"
            "b",
            "a" + replacement + "b" },
        { "truncated two-byte code at the end", "a\xc4", "a" + replacement },
        { "truncated four-byte code at the end", "a\x81\x30\x81",
            "a" + replacement + "0" + replacement },
        { "lead byte before a line break", "\x81\r\n", replacement + "\r\n" },
        { "four-byte code beyond Unicode",
            "\xfe\x39\xfe\x39"
            "c",
            "" },
        { "unassigned four-byte code",
            "\x84\x31\xa5\x30"
            "c",
            "" },
    };
    for (const BadInput& bad : cases) {
        const std::string result = platform::GbkToUtf8(bad.input);
        if (!bad.expected.empty()) {
            EXPECT_EQ(result, bad.expected) << bad.name;
        }
        EXPECT_NE(result.find(replacement), std::string::npos) << bad.name;
    }
}

TEST(Gbk, InvalidUtf8BecomesQuestionMarksAndTheRestIsKept)
{
    const BadInput cases[] = {
        { "lone continuation byte",
            "a\x80"
            "b",
            "a?b" },
        { "truncated sequence at the end", "a\xe4\xbd", "a??" },
        { "overlong slash",
            "\xc0\xaf"
            "x",
            "??x" },
        { "surrogate",
            "\xed\xa0\x80"
            "y",
            "???y" },
        { "beyond U+10FFFF",
            "\xf4\x90\x80\x80"
            "z",
            "????z" },
    };
    for (const BadInput& bad : cases)
        EXPECT_EQ(platform::Utf8ToGbk(bad.input), bad.expected) << bad.name;
}

TEST(Gbk, EmptyTextsStayEmpty)
{
    EXPECT_EQ(platform::GbkToUtf8(""), "");
    EXPECT_EQ(platform::Utf8ToGbk(""), "");
}

} // namespace
