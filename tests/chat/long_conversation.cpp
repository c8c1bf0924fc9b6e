// A long conversation in the real chat window: ten thousand sends, then a clear. Run under the
// sanitized build, the leak checker at the process's exit then sees everything the sends and the
// clear allocated and dropped.
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/window_definition.h"
#include "services/properties.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using app::EditBoxProperty;

std::string Content(app::ControlRef editBox)
{
    return std::string(services::ReadProperty(editBox, EditBoxProperty::content).AsText().View());
}

std::size_t Count(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(LongConversation, TenThousandSendsThenAClearLeaveAnEmptyHistory)
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);

    constexpr int kSends = 10000;
    const std::string sender = Gbk("禾禾：");
    for (int index = 0; index < kSends; ++index) {
        // Messages of growing and varying length, Chinese and ASCII.
        const std::string message
            = Gbk("消息") + std::to_string(index) + std::string(index % 97, 'x');
        services::WriteProperty(chat::编辑框2, EditBoxProperty::content, message);
        chat::OnSendClicked();
        ASSERT_EQ(Content(chat::编辑框2), "") << "send " << index;
    }
    const std::string history = Content(chat::编辑框1);
    EXPECT_EQ(Count(history, sender), static_cast<std::size_t>(kSends));
    EXPECT_NE(
        history.find(Gbk("消息9999") + std::string(9999 % 97, 'x') + "\r\n"), std::string::npos);

    chat::OnClearClicked();
    EXPECT_EQ(Content(chat::编辑框1), "");
}

} // namespace
