// The multi-line box wraps at word boundaries, except while one of its paragraphs has a run
// without a break point that would make word wrapping take time growing with its square.
#include "platform/detail/wrap_rule.h"
#include "platform/edit_control.h"
#include "platform/qt/detail/registry.h"
#include "platform/qt/detail/wrap_policy.h"
#include "platform/window.h"

#include <gtest/gtest.h>
#include <string>

#include <QPlainTextEdit>

namespace {

using platform::detail::kLongRunCharacters;

// A history box as the platform builds it, registered so that the platform's operations reach it.
class HistoryBox : public testing::Test
{
protected:
    void SetUp() override
    {
        m_handle = platform::detail::Register(
            &m_box, platform::detail::HandleRole::control, platform::ControlType::multiLineEdit);
    }

    void Append(const std::string& text)
    {
        const std::size_t end = platform::EditTextLength(m_handle);
        platform::EditSetSelection(m_handle, end, end);
        platform::EditReplaceSelection(m_handle, text);
    }

    bool WrapsAnywhere() const { return m_box.wordWrapMode() == QTextOption::WrapAnywhere; }

    QPlainTextEdit m_box;
    platform::WindowId m_handle = platform::WindowId::none;
};

TEST_F(HistoryBox, OrdinaryTextWrapsAtWordBoundaries)
{
    for (int entry = 0; entry < 200; ++entry)
        Append("a message of ordinary words, sent again and again\r\n");
    EXPECT_FALSE(WrapsAnywhere());
}

TEST_F(HistoryBox, ALongRunWithoutBreaksMakesTheBoxWrapAnywhere)
{
    // Two line breaks in the header, one at the end: each is one character of the box.
    Append("header\r\n\r\n" + std::string(256 * 1024, 'y') + "\r\n");
    EXPECT_TRUE(WrapsAnywhere());
    EXPECT_EQ(platform::EditTextLength(m_handle), 8 + 256 * 1024 + 1u);
}

TEST_F(HistoryBox, ARunMadeOfTwoAppendsCountsWhole)
{
    const std::string half(kLongRunCharacters / 2 + 1, 'z');
    Append(half);
    EXPECT_FALSE(WrapsAnywhere());
    Append(half);
    EXPECT_TRUE(WrapsAnywhere());
}

TEST_F(HistoryBox, EmptyingTheBoxTakesWordWrapBack)
{
    Append(std::string(kLongRunCharacters, 'y'));
    ASSERT_TRUE(WrapsAnywhere());
    platform::SetText(m_handle, "");
    EXPECT_FALSE(WrapsAnywhere());
    platform::SetText(m_handle, std::string(kLongRunCharacters, 'y'));
    EXPECT_TRUE(WrapsAnywhere());
}

} // namespace
