// The multi-line box's wrap rule, and the text rules every backend applies alike.
#include "platform/detail/native_text.h"
#include "platform/detail/wrap_rule.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::detail::kLongRunCharacters;

// The edges are probed from both sides. U+2E7F is no break point and U+2E80 is one; U+200B is no
// break point either, though the spaces listed around it are.
TEST(WrapRule, RunsEndAtEverySpaceLikeCharacterAndAtEastAsianScripts)
{
    const std::u16string breaks = u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2005\u200A\u2028\u2029"
                                  u"\u202F\u205F\u2E80\u3000\u4F60\uFF01";
    for (const char16_t character : breaks) {
        // The character is traced as a number, so a failing one is named even where it would print
        // blank.
        SCOPED_TRACE(static_cast<int>(character));
        EXPECT_TRUE(platform::detail::IsBreakPoint(character));
    }
    EXPECT_TRUE(platform::detail::IsBreakPoint(u'\0'));
    for (const char16_t character : std::u16string(u"a-_.,;\u00E9\u0416\u200B\u2E7F")) {
        SCOPED_TRACE(static_cast<int>(character));
        EXPECT_FALSE(platform::detail::IsBreakPoint(character));
    }
}

// carried is the run left open by the text before. It counts toward the longest run until the
// first break, and the trailing run is what is still open at the end. "carried into the text"
// gives 5 + "ab" = 7 and trailing "cd" = 2. Both results stop at kLongRunCharacters.
TEST(WrapRule, LongestAndTrailingRuns)
{
    const std::u16string longRun(kLongRunCharacters + 10, u'x');
    const struct
    {
        const char* name;
        std::u16string text;
        std::size_t carried;
        std::size_t longest;
        std::size_t trailing;
    } cases[] = {
        { "empty", u"", 0, 0, 0 },
        { "empty carries the run on", u"", 7, 7, 7 },
        { "words", u"ab abc a", 0, 3, 1 },
        { "line breaks break runs", u"abcd\nab", 0, 4, 2 },
        { "carried into the text", u"ab cd", 5, 7, 2 },
        { "carried, then broken", u" abc", 5, 5, 3 },
        { "carried through a text without a break", u"abc", 5, 8, 8 },
        { "ends in a break", u"abc ", 5, 8, 0 },
        { "Chinese characters are break points", u"你好你好你好ab", 0, 2, 2 },
        { "no-break space breaks", u"abc\u00A0de", 0, 3, 2 },
        { "stops at the limit", longRun, 0, kLongRunCharacters, kLongRunCharacters },
        { "carried past the limit", u"a", kLongRunCharacters, kLongRunCharacters,
            kLongRunCharacters },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::detail::LongestUnbrokenRun(row.text, row.carried), row.longest);
        EXPECT_EQ(platform::detail::TrailingRun(row.text, row.carried), row.trailing);
    }
}

// The header's line break ends its run, so carried is the length of half alone. Adding one
// character less than a second half keeps word wrapping, while a whole second half joins the
// carried run and reaches the limit.
TEST(WrapRule, ALongRunMadeOfPiecesCountsWhole)
{
    const std::u16string half(kLongRunCharacters / 2, u'z');
    EXPECT_TRUE(platform::detail::WrapsAtWordsForWholeText(half));
    const std::size_t carried = platform::detail::TrailingRun(u"header\r\n" + half);
    EXPECT_TRUE(platform::detail::WrapsAtWordsAfterInsertion(half.substr(1), carried));
    EXPECT_FALSE(platform::detail::WrapsAtWordsAfterInsertion(half, carried));
    EXPECT_FALSE(platform::detail::WrapsAtWordsForWholeText(half + half));
}

// A lone \r, a lone \n and \r\n each count as one break and take the given form. "\r\r\n\n\n\r"
// reads as \r, \r\n, \n, \n, \r, which makes five breaks.
TEST(NativeText, LineBreaksTakeTheBoxsOwnForm)
{
    const struct
    {
        std::u16string text;
        std::u16string lf;
        std::u16string crLf;
    } cases[] = {
        { u"", u"", u"" },
        { u"plain", u"plain", u"plain" },
        { u"a\r\nb\rc\nd", u"a\nb\nc\nd", u"a\r\nb\r\nc\r\nd" },
        { u"\r\r\n\n\n\r", u"\n\n\n\n\n", u"\r\n\r\n\r\n\r\n\r\n" },
        { u"end\r", u"end\n", u"end\r\n" },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(platform::detail::WithLineBreaks(row.text, u"\n"), row.lf);
        EXPECT_EQ(platform::detail::WithLineBreaks(row.text, u"\r\n"), row.crLf);
    }
}

TEST(NativeText, NulIsLeftOutOfGbk)
{
    // The length argument keeps both NULs in the string, and only they are dropped.
    EXPECT_EQ(platform::detail::GbkWithoutNul(std::u16string(u"a\0b\0", 4)), "ab");
    EXPECT_EQ(platform::detail::GbkWithoutNul(u"\u79BE"), "\xba\xcc");
}

TEST(NativeText, MessageBoxCopyTextLaysOutTitleMessageAndButtons)
{
    // The & marks are removed, the empty button is skipped, and the others are joined by three
    // spaces. A null array with a count of 0 leaves that line empty.
    const std::u16string buttons[] = { u"&Yes", u"", u"N&o" };
    EXPECT_EQ(platform::detail::MessageBoxCopyText(u"Title", u"Text", buttons, 3, u"\n"),
        u"---------------------------\nTitle\n---------------------------\nText\n"
        u"---------------------------\nYes   No\n---------------------------\n");
    EXPECT_EQ(platform::detail::MessageBoxCopyText(u"", u"m", nullptr, 0, u"\r\n"),
        u"---------------------------\r\n\r\n---------------------------\r\nm\r\n"
        u"---------------------------\r\n\r\n---------------------------\r\n");
}

} // namespace
