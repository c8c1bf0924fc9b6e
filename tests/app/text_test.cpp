// The text value: absent versus empty, copying up to the first zero byte, ownership, allocation.
#include "app/text.h"
#include "tests/support/gbk_literal.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using namespace std::string_view_literals;

TEST(Text, DefaultIsAbsentAndReadsAsEmpty)
{
    const app::Text text;
    // A default text has no buffer at all: Data is null, yet View reads it as an empty string.
    EXPECT_TRUE(text.IsAbsent());
    EXPECT_EQ(text.Data(), nullptr);
    EXPECT_EQ(text.View(), "");
}

TEST(Text, ConstructorAndCopyStopAtTheFirstZeroByte)
{
    struct Row
    {
        const char* name;
        std::string_view bytes;
        bool copyIsAbsent;
        std::string_view expected;
    };
    // copyIsAbsent holds exactly when nothing comes before the first zero byte; the GBK row shows
    // that bytes above 0x7F are kept as they are.
    const Row rows[] = {
        { "empty", ""sv, true, "" },
        { "plain", "abc"sv, false, "abc" },
        { "GBK", "\xb7\xa2\xcb\xcd"sv, false, "\xb7\xa2\xcb\xcd" },
        { "zero inside", "ab\0cd"sv, false, "ab" },
        { "zero first", "\0cd"sv, true, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The constructor always makes a text, even an empty one; only Copy gives the absent text.
        const app::Text constructed(row.bytes);
        // Even for empty input the constructor allocates, so Data is non-null and the text is
        // zero-terminated right after the copied bytes, for example after "ab" for "ab\0cd".
        EXPECT_FALSE(constructed.IsAbsent());
        EXPECT_EQ(constructed.View(), row.expected);
        ASSERT_NE(constructed.Data(), nullptr);
        EXPECT_EQ(constructed.Data()[row.expected.size()], '\0');

        const app::Text copied = app::Text::Copy(row.bytes);
        EXPECT_EQ(copied.IsAbsent(), row.copyIsAbsent);
        EXPECT_EQ(copied.View(), row.expected);
    }
}

TEST(Text, OwnsItsBytes)
{
    std::string source = "hello";
    app::Text text(source);
    // Changing the source afterwards does not reach the text, which holds its own copy.
    source[0] = 'j';
    EXPECT_EQ(text.View(), "hello");

    app::Text copy(text);
    // Copy construction and assignment each allocate a separate buffer, so writing through one
    // text's MutableData leaves the other unchanged.
    EXPECT_NE(copy.Data(), text.Data());
    copy.MutableData()[0] = 'c';
    EXPECT_EQ(text.View(), "hello");
    EXPECT_EQ(copy.View(), "cello");

    app::Text assigned;
    assigned = text;
    EXPECT_NE(assigned.Data(), text.Data());
    EXPECT_EQ(assigned.View(), "hello");

    // Assigning a text to itself must keep its bytes.
    app::Text& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.View(), "hello");

    // Assigning the absent text makes the target absent, not empty.
    assigned = app::Text();
    EXPECT_TRUE(assigned.IsAbsent());
    EXPECT_TRUE(app::Text(assigned).IsAbsent());
}

TEST(Text, MovingHandsOverTheBytesAndLeavesTheAbsentText)
{
    app::Text source("abc");
    const char* bytes = source.Data();
    // Moving keeps the same buffer pointer and leaves the source absent, both for construction and
    // for assignment over a text that already held bytes.
    app::Text moved(std::move(source));
    EXPECT_EQ(moved.Data(), bytes);
    EXPECT_TRUE(source.IsAbsent());

    app::Text target("old");
    target = std::move(moved);
    EXPECT_EQ(target.Data(), bytes);
    EXPECT_TRUE(moved.IsAbsent());
}

TEST(Text, AllocateGivesLengthPlusOneZeroBytes)
{
    // A length of 0 still allocates one zero byte, so the result is present rather than absent.
    for (std::size_t length : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 300 } }) {
        SCOPED_TRACE(length);
        app::Text text = app::Text::Allocate(length);
        ASSERT_FALSE(text.IsAbsent());
        for (std::size_t i = 0; i <= length; ++i)
            ASSERT_EQ(text.Data()[i], '\0') << "byte " << i;
        // The whole block is writable, the terminator excepted.
        std::fill(text.MutableData(), text.MutableData() + length, 'x');
        EXPECT_EQ(text.View(), std::string(length, 'x'));
    }
}

TEST(Text, AllocationFailureMessageNamesTheByteCount)
{
    EXPECT_EQ(app::BuildAllocationFailureMessage(27), Gbk("分配 27 字节内存失败!"));
    EXPECT_EQ(app::BuildAllocationFailureMessage(1), Gbk("分配 1 字节内存失败!"));
    // SIZE_MAX is printed in full decimal; the expected digits hold for a 64-bit size_t.
    EXPECT_EQ(app::BuildAllocationFailureMessage(SIZE_MAX),
        Gbk("分配 18446744073709551615 字节内存失败!"));
}

} // namespace
