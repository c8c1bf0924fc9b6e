// The one text conversion of the program: every character must come back as it went in, and bad
// input must neither crash nor stop the conversion.
#include "platform/gbk.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::u16string Utf16(char32_t codePoint)
{
    if (codePoint < 0x10000)
        return std::u16string(1, static_cast<char16_t>(codePoint));
    const char32_t offset = codePoint - 0x10000;
    return { static_cast<char16_t>(0xD800 + (offset >> 10)),
        static_cast<char16_t>(0xDC00 + (offset & 0x3FF)) };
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
        const std::u16string text = Utf16(codePoint);
        if (platform::GbkToUtf16(platform::Utf16ToGbk(text)) != text)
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
        std::u16string text;
    };
    const Row rows[] = {
        { "empty", "", u"" },
        { "ASCII", "hello, 123", u"hello, 123" },
        { "Chinese", "\xba\xcc\xba\xcc\xa3\xba", u"禾禾：" },
        { "mixed with line breaks", "a\r\n\xc4\xe3\xba\xc3\r\n", u"a\r\n你好\r\n" },
        { "emoji, four bytes in GB18030", "\x94\x39\xfc\x36", u"😀" },
        { "a character GBK lacks in the BMP", "\x81\x30\x81\x30", u"\u0080" },
        { "control characters pass", std::string("\x01\t\x1f", 3), u"\x01\t\x1f" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::GbkToUtf16(row.gbk), row.text);
        EXPECT_EQ(platform::Utf16ToGbk(row.text), row.gbk);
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
    std::u16string all;
    for (const char32_t codePoint : codePoints)
        all += Utf16(codePoint);
    if (platform::GbkToUtf16(platform::Utf16ToGbk(all)) == all)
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
    for (const char32_t codePoint : reassigned) {
        const std::string gbk = platform::Utf16ToGbk(Utf16(codePoint));
        EXPECT_EQ(gbk.size(), 4u) << Hex({ codePoint });
        EXPECT_EQ(platform::GbkToUtf16(gbk), Utf16(codePoint)) << Hex({ codePoint });
    }
    // Amid other text, as a pasted message carries them.
    const std::u16string message = u"a" + Utf16(0xE78D) + Utf16(0xE816) + Utf16(0xE864) + u"b";
    EXPECT_EQ(platform::GbkToUtf16(platform::Utf16ToGbk(message)), message);
    // The characters that now have the old two-byte codes keep them.
    EXPECT_EQ(platform::Utf16ToGbk(Utf16(0xFE10)), "\xa6\xd9");
    EXPECT_EQ(platform::Utf16ToGbk(Utf16(0x20087)), "\xfe\x51");
    EXPECT_EQ(platform::GbkToUtf16("\xa6\xd9"), Utf16(0xFE10));
}

TEST(Gbk, EveryTwoByteCodeKeepsItsBytes)
{
    std::vector<std::string> changed;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string code { static_cast<char>(lead), static_cast<char>(trail) };
            if (platform::Utf16ToGbk(platform::GbkToUtf16(code)) != code)
                changed.push_back(code);
        }
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " two-byte codes change";
}

TEST(Gbk, InvalidGbkBecomesReplacementCharactersAndTheRestIsKept)
{
    // Bad input is replaced piece by piece and the conversion goes on after it.
    struct BadInput
    {
        const char* name;
        std::string input;
        std::u16string expected; // empty: only that a replacement appears
    };
    const std::u16string replacement = u"\uFFFD";
    const BadInput cases[] = {
        { "lone 0x80",
            "a\x80"
            "b",
            u"a" + replacement + u"b" },
        { "0xFF",
            "a\xff"
            "b",
            u"a" + replacement + u"b" },
        { "truncated two-byte code at the end", "a\xc4", u"a" + replacement },
        { "truncated four-byte code at the end", "a\x81\x30\x81",
            u"a" + replacement + u"0" + replacement },
        { "lead byte before a line break", "\x81\r\n", replacement + u"\r\n" },
        { "four-byte code beyond Unicode",
            "\xfe\x39\xfe\x39"
            "c",
            u"" },
        { "unassigned four-byte code",
            "\x84\x31\xa5\x30"
            "c",
            u"" },
    };
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::u16string result = platform::GbkToUtf16(bad.input);
        if (!bad.expected.empty()) {
            EXPECT_EQ(result, bad.expected);
        }
        EXPECT_NE(result.find(replacement), std::u16string::npos);
    }
}

TEST(Gbk, UnpairedSurrogatesBecomeQuestionMarksAndTheRestIsKept)
{
    struct BadInput
    {
        const char* name;
        std::u16string input;
        std::string expected;
    };
    const BadInput cases[] = {
        { "lone high surrogate", u"a\xD800z", "a?z" },
        { "lone low surrogate", u"a\xDC00z", "a?z" },
        { "high surrogate at the end", u"ab\xD83D", "ab?" },
        { "two high surrogates before a low one", u"\xD800\xD83D\xDE00", "?\x94\x39\xfc\x36" },
        { "low before high", u"\xDE00\xD83Dx", "??x" },
    };
    for (const BadInput& bad : cases)
        EXPECT_EQ(platform::Utf16ToGbk(bad.input), bad.expected) << bad.name;
}

TEST(Gbk, LongTextsKeepTheirPairsAndReplacementsWhereverTheyFall)
{
    // Long texts are converted a piece at a time; a character of four bytes or two code units,
    // and a bad byte, must come out whole wherever a piece ends. The lengths of the repeated
    // parts shift them across every offset.
    std::u16string text;
    std::string gbk;
    std::u16string expected;
    for (int i = 0; i < 3000; ++i) {
        text += u"禾😀a";
        gbk += "\xba\xcc\x94\x39\xfc\x36\x80" + std::string(static_cast<std::size_t>(i % 3), 'a');
        expected += u"禾😀\uFFFD" + std::u16string(static_cast<std::size_t>(i % 3), u'a');
    }
    EXPECT_EQ(platform::GbkToUtf16(platform::Utf16ToGbk(text)), text);
    EXPECT_EQ(platform::GbkToUtf16(gbk), expected);
    EXPECT_EQ(platform::Utf16ToGbk(text + u"\xD83D"), platform::Utf16ToGbk(text) + "?");
}

TEST(Gbk, EmptyTextsStayEmpty)
{
    EXPECT_EQ(platform::GbkToUtf16(""), u"");
    EXPECT_EQ(platform::Utf16ToGbk(u""), "");
}

} // namespace
