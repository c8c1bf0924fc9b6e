// The program's one text conversion: GBK bytes (as GB18030) to and from UTF-8, and the line
// breaks of edit boxes.
#include "platform/detail/qt_text.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

using platform::GbkToUtf8;
using platform::Utf8ToGbk;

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
        EXPECT_EQ(GbkToUtf8(row.gbk), row.utf8);
        EXPECT_EQ(Utf8ToGbk(row.utf8), row.gbk);
    }
}

TEST(Gbk, InvalidBytesAreReplacedOneByOneAndConversionGoesOn)
{
    struct Row
    {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Row fromGbk[] = {
        { "a lead byte at the end", "a\x81", "a\xef\xbf\xbd" },
        { "a lead byte before an invalid trail",
            "a\xff"
            "b",
            "a\xef\xbf\xbd"
            "b" },
        { "a truncated four-byte form", "\x81\x30z",
            "\xef\xbf\xbd"
            "0z" },
    };
    for (const Row& row : fromGbk) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GbkToUtf8(row.input), row.expected);
    }
    const Row fromUtf8[] = {
        { "a stray continuation byte",
            "a\x80"
            "b",
            "a?b" },
        { "a truncated sequence", "a\xe4\xbd", "a??" },
        { "an overlong form",
            "\xc0\xaf"
            "x",
            "??x" },
    };
    for (const Row& row : fromUtf8) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToGbk(row.input), row.expected);
    }
}

TEST(Gbk, EveryTwoByteGbkCharacterComesBackByteForByte)
{
    int converted = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string gbk { static_cast<char>(lead), static_cast<char>(trail) };
            const std::string utf8 = GbkToUtf8(gbk);
            if (utf8 == "\xef\xbf\xbd")
                continue; // not a character of the code page
            ++converted;
            ASSERT_EQ(Utf8ToGbk(utf8), gbk) << std::hex << lead << ' ' << trail;
        }
    }
    EXPECT_GT(converted, 21000);
}

TEST(EditBoxLineBreaks, CrLfIsTheDocumentsLineBreakAndComesBackAsCrLf)
{
    using platform::detail::GbkFromDocumentText;
    using platform::detail::PlainTextFromGbk;
    EXPECT_EQ(PlainTextFromGbk("a\r\nb\r\n"), QStringLiteral("a\nb\n"));
    QString document = QStringLiteral("a");
    document += QChar::ParagraphSeparator;
    document += QStringLiteral("b");
    EXPECT_EQ(GbkFromDocumentText(document), "a\r\nb");
}

} // namespace
