// The chat window's escaped GBK constants against their readable text, converted independently.
#include "chat/texts.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

// byteCount is checked apart from the conversion, so a wrong constant fails on length even if the
// converter agreed with it. For these rows it is two bytes for each Chinese character plus one for
// each ASCII byte, so 你抖了对方一下\r\n gives 7 × 2 + 2 = 16.
struct TextRow
{
    const char* name;
    std::string_view constant;
    std::string_view utf8;
    std::size_t byteCount;
};

// Each constant is compared with its UTF-8 text converted by Gbk, so a mistyped escape shows up as
// a mismatch under the constant's name.
TEST(ChatTexts, EveryConstantIsTheGbkFormOfItsReadableText)
{
    const TextRow rows[] = {
        { "kWindowCaption", chat::kWindowCaption, "禾禾聊天窗口", 12 },
        { "kEmptyText", chat::kEmptyText, "", 0 },
        { "kEmptyInputMessage", chat::kEmptyInputMessage, "你还没有输入信息！", 18 },
        { "kLineEnd", chat::kLineEnd, "\r\n", 2 },
        { "kHeaderEnd", chat::kHeaderEnd, "\r\n\r\n", 4 },
        { "kSenderPrefix", chat::kSenderPrefix, "禾禾：", 6 },
        { "kSentCaption", chat::kSentCaption, "发送成功！", 10 },
        { "kNoHistoryMessage", chat::kNoHistoryMessage, "当前没有聊天记录！", 18 },
        { "kClearedCaption", chat::kClearedCaption, "成功清理聊天记录", 16 },
        { "kShakeNote", chat::kShakeNote, "你抖了对方一下\r\n", 16 },
        { "kHistoryBoxAccessibleName", chat::kHistoryBoxAccessibleName, "聊天记录", 8 },
        { "kInputBoxAccessibleName", chat::kInputBoxAccessibleName, "输入信息", 8 },
        { "kShakeCaption", chat::kShakeCaption, "抖一抖", 6 },
        { "kSendCaption", chat::kSendCaption, "发送", 4 },
        { "kClearCaption", chat::kClearCaption, "清空聊天记录", 12 },
        { "kHintCaption", chat::kHintCaption, "回车键也可发送信息", 18 },
        { "kPasswordChar", chat::kPasswordChar, "*", 1 },
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.constant, Gbk(row.utf8));
        EXPECT_EQ(row.constant.size(), row.byteCount);
        // Texts are handed on as zero-terminated strings, so an embedded zero would cut them short.
        EXPECT_EQ(row.constant.find('\0'), std::string_view::npos);
    }
}

} // namespace
