// Texts between the toolkit and the program: NUL characters and line breaks as pasted.
#include "platform/qt/detail/qt_text.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using platform::detail::ToBoxLineBreaks;
using platform::detail::ToGbk;

TEST(QtText, AnEditBoxDocumentReadsBackWithCrLf)
{
    using platform::detail::GbkFromDocumentText;
    using platform::detail::PlainTextFromGbk;
    // PlainTextFromGbk turns each CRLF into a single LF, so the trailing pair gives one break, not
    // two.
    EXPECT_EQ(PlainTextFromGbk("a\r\nb\r\n"), QStringLiteral("a\nb\n"));
    QString document = QStringLiteral("a");
    // A Qt text document separates its blocks with U+2029, and GbkFromDocumentText must write each
    // one as CRLF.
    document += QChar::ParagraphSeparator;
    document += QStringLiteral("b");
    EXPECT_EQ(GbkFromDocumentText(document), "a\r\nb");
}

// The pairs are matched in order: CR then CRLF is two breaks, and LF then CR is also two, since
// only CR followed by LF forms one pair.
TEST(QtText, EveryCrLfAndLoneCrOrLfIsOneLineBreakOfTheMultiLineBox)
{
    const struct
    {
        const char* input;
        const char* expected;
    } cases[] = {
        { "a\r", "a\n" },
        { "a\r\r\n", "a\n\n" },
        { "a\n\r", "a\n\n" },
        { "a\r\n\r\n", "a\n\n" },
        { "1\n2\r3\r\n4", "1\n2\n3\n4" },
        { "\r\r\r", "\n\n\n" },
        { "no break", "no break" },
    };
    for (const auto& line : cases)
        EXPECT_EQ(
            ToBoxLineBreaks(QString::fromLatin1(line.input)), QString::fromLatin1(line.expected))
            << line.input;
}

TEST(QtText, ANulIsLeftOutAndWhatFollowsItIsKept)
{
    // The explicit length of 12 keeps the NUL inside the QString; without it, fromUtf8 would stop
    // at the NUL.
    EXPECT_EQ(ToGbk(QString::fromUtf8("before\0after", 12)), "beforeafter");
    EXPECT_EQ(ToGbk(QString(QChar(0))), "");
    // Seven UTF-8 bytes (two three-byte characters and a NUL) give four GBK bytes, two per
    // character.
    EXPECT_EQ(ToGbk(QString::fromUtf8("\xe4\xbd\xa0\0\xe5\xa5\xbd", 7)), "\xc4\xe3\xba\xc3");
}

} // namespace
