// CompareText, TextLength and ConcatTexts: unsigned byte order, absent texts, zero bytes, joining.
#include "chat/text_helpers.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

// A default string_view has a null data pointer and stands for an absent text, unlike the empty
// literal ""sv, whose data pointer is not null.
constexpr std::string_view kAbsent {};

TEST(CompareText, OrdersByUnsignedBytesUpToTheFirstZero)
{
    // One comparison case. The name labels failures through SCOPED_TRACE, and expected is only
    // ever -1, 0 or 1, so the rows also check that a large byte difference is reported as 1 or -1
    // and not as the difference itself.
    struct Row
    {
        const char* name;
        std::string_view a;
        std::string_view b;
        std::int32_t expected;
    };
    // The rows with an embedded zero need the sv suffix so that the view keeps the bytes after the
    // zero; a plain literal would be cut at the zero when it is converted.
    const Row rows[] = {
        { "two absent", kAbsent, kAbsent, 0 },
        { "absent and empty", kAbsent, ""sv, 0 },
        { "empty and absent", ""sv, kAbsent, 0 },
        { "absent before text", kAbsent, "a"sv, -1 },
        { "text after absent", "a"sv, kAbsent, 1 },
        { "equal", "abc"sv, "abc"sv, 0 },
        { "last byte smaller", "abc"sv, "abd"sv, -1 },
        { "prefix first", "ab"sv, "abc"sv, -1 },
        { "longer after prefix", "abc"sv, "ab"sv, 1 },
        // Signed bytes would put these the other way round.
        { "high byte after ASCII", "\x80"sv, "a"sv, 1 },
        { "GBK after ASCII", "\xb7\xa2"sv, "\x7f"sv, 1 },
        { "large difference is still 1", "\xff"sv, "\x01"sv, 1 },
        { "large difference is still -1", "\x01"sv, "\xff"sv, -1 },
        { "bytes after a zero are ignored", "ab\0x"sv, "ab\0y"sv, 0 },
        { "zero ends the text", "ab\0x"sv, "ab"sv, 0 },
        { "leading zero is empty", "\0x"sv, kAbsent, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chat::CompareText(row.a, row.b), row.expected);
    }
}

TEST(CompareText, TakesTextValues)
{
    // A default Text must compare equal to the empty text, and the last case drops only the final
    // character, which must still count as a difference.
    EXPECT_EQ(chat::CompareText(app::Text().View(), ""), 0);
    EXPECT_EQ(chat::CompareText(app::Text(Gbk("发送成功！")).View(), Gbk("发送成功！")), 0);
    EXPECT_NE(chat::CompareText(app::Text(Gbk("发送成功！")).View(), Gbk("发送成功")), 0);
}

// Lengths are in bytes, so the three GBK characters of the sender prefix, at two bytes each, give
// 6.
TEST(TextLength, CountsBytesBeforeTheFirstZero)
{
    EXPECT_EQ(chat::TextLength(kAbsent), 0);
    EXPECT_EQ(chat::TextLength(""), 0);
    EXPECT_EQ(chat::TextLength("abc"), 3);
    EXPECT_EQ(chat::TextLength("ab\0cd"sv), 2);
    EXPECT_EQ(chat::TextLength(Gbk("禾禾：")), 6);
}

// The brace list mixes std::string, literals and a Text view, and all of them are joined as string
// views in the order given.
TEST(ConcatTexts, JoinsThePartsInOrder)
{
    const std::string timestamp = Gbk("2024年3月5日14时7分9秒");
    const app::Text message(Gbk("你好"));
    const app::Text entry
        = chat::ConcatTexts({ Gbk("禾禾："), timestamp, "\r\n\r\n", message.View(), "\r\n" });
    EXPECT_EQ(entry.View(), Gbk("禾禾：2024年3月5日14时7分9秒\r\n\r\n你好\r\n"));
}

// Even a list of only absent or empty parts yields a present Text holding a terminating zero, so
// Data()[0] can be read.
TEST(ConcatTexts, AbsentAndEmptyPartsAddNothingButTheResultIsAlwaysNew)
{
    const app::Text joined = chat::ConcatTexts({ kAbsent, "ab", "", app::Text().View(), "c" });
    EXPECT_EQ(joined.View(), "abc");

    const app::Text nothing = chat::ConcatTexts({ kAbsent, "", kAbsent });
    ASSERT_FALSE(nothing.IsAbsent());
    EXPECT_EQ(nothing.Data()[0], '\0');

    const app::Text single = chat::ConcatTexts({ kAbsent });
    EXPECT_FALSE(single.IsAbsent());
}

// Each part is cut at its first zero, so "\0YY" adds nothing, and Data()[4] checks that the four
// joined bytes are followed by a zero.
TEST(ConcatTexts, StopsEachPartAtItsFirstZero)
{
    const app::Text joined = chat::ConcatTexts({ "ab\0XX"sv, "\0YY"sv, "cd"sv });
    EXPECT_EQ(joined.View(), "abcd");
    EXPECT_EQ(joined.Data()[4], '\0');
}

} // namespace
