// AppendText and FocusControl on the chat window's two edit boxes, and the fatal report when the
// control they name is missing.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/controls.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/memory/memory_backend.h"
#include "platform/window.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "tests/services/append_cases.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/input.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using app::EditBoxProperty;
using chat::编辑框1;
using chat::编辑框2;
using services::AppendText;
using services::FocusControl;
using services::ReadProperty;
using services::WriteProperty;
using support::NativeOf;

using support::BoxCase;
using support::Content;
using support::LoadChatWindow;
using support::kBoxCases;

// Each case names one of the chat window's edit boxes and whether the test wants it multi-line, so
// every test below runs once per box kind listed in kBoxCases.
class AppendTextTest : public testing::TestWithParam<BoxCase>
{
protected:
    void SetUp() override
    {
        // The chat window is loaded afresh for each case; the multi-line switch is written before
        // the assertion, so a case whose box did not become the kind it asks for stops in SetUp
        // instead of testing the wrong control.
        LoadChatWindow();
        if (GetParam().multiLine)
            WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
        ASSERT_EQ(platform::GetControlType(Box()) == platform::ControlType::multiLineEdit,
            GetParam().multiLine);
    }

    // The native id of the case's box, for the platform calls that take native ids rather than
    // control references.
    static platform::WindowId Box() { return NativeOf(GetParam().box); }
};

// The caret is at the end of the text with nothing selected.
void ExpectCaretAtEnd(platform::WindowId box)
{
    const std::size_t end = platform::EditTextLength(box);
    // An empty selection at the text's length is the caret at the end; a selection still spanning
    // text would give a different first value.
    EXPECT_EQ(platform::memory::Selection(box), (std::pair<std::size_t, std::size_t> { end, end }));
}

TEST_P(AppendTextTest, EmptyBoxHoldsExactlyTheText)
{
    const std::string text = Gbk(GetParam().first);
    AppendText(GetParam().box, { text });
    EXPECT_EQ(Content(GetParam().box), text);
    ExpectCaretAtEnd(Box());
}

TEST_P(AppendTextTest, TextGoesToTheEndWhereverTheCaretOrSelectionWas)
{
    const std::string earlier = Gbk(GetParam().earlier);
    const std::string text = Gbk(GetParam().first);
    struct Row
    {
        const char* name;
        int start;
        int end;
    };
    // Start and end are character positions in the earlier text; an end of -1 means the text's
    // full length, resolved when the row runs.
    const Row rows[] = { { "caret at the start", 0, 0 }, { "caret in the middle", 4, 4 },
        { "selection in the middle", 2, 6 }, { "selection up to the end", 3, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The content is rewritten for each row, so every row starts from exactly the earlier text
        // and not from what the previous row appended.
        WriteProperty(GetParam().box, EditBoxProperty::content, std::string_view(earlier));
        const std::size_t end
            = row.end < 0 ? platform::EditTextLength(Box()) : static_cast<std::size_t>(row.end);
        platform::EditSetSelection(Box(), static_cast<std::size_t>(row.start), end);

        AppendText(GetParam().box, { text });

        // The selection is neither replaced nor used as the insertion point: the whole earlier
        // text stays in front of the appended one.
        EXPECT_EQ(Content(GetParam().box), earlier + text);
        ExpectCaretAtEnd(Box());
    }
}

TEST_P(AppendTextTest, SeveralTextsInOneCallFollowEachOtherInOrder)
{
    const std::string earlier = Gbk(GetParam().earlier);
    const std::string first = Gbk(GetParam().first);
    const std::string second = Gbk(GetParam().second);
    WriteProperty(GetParam().box, EditBoxProperty::content, std::string_view(earlier));
    // The caret is put near the start, so text inserted at the caret instead of at the end would
    // show up in the content.
    platform::EditSetSelection(Box(), 1, 1);

    // The empty third string adds nothing, which is why the expected content holds only the first
    // two after the earlier text.
    AppendText(GetParam().box, { first, second, "" });

    EXPECT_EQ(Content(GetParam().box), earlier + first + second);
    ExpectCaretAtEnd(Box());
}

INSTANTIATE_TEST_SUITE_P(ChatWindow, AppendTextTest, testing::ValuesIn(kBoxCases),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(FocusControl, TypingGoesToTheFocusedEditBox)
{
    LoadChatWindow();
    // 编辑框1 is switched to multi-line before focusing, so focus moves between a multi-line box and
    // 编辑框2.
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);

    FocusControl(编辑框1);
    ASSERT_EQ(platform::GetFocus(), NativeOf(编辑框1));
    support::Type(platform::GetFocus(), "ab");

    FocusControl(编辑框2);
    ASSERT_EQ(platform::GetFocus(), NativeOf(编辑框2));
    support::Type(platform::GetFocus(), "cd");

    // Each box holds only what was typed while it had the focus, so the second FocusControl really
    // moved the focus away from 编辑框1.
    EXPECT_EQ(Content(编辑框1), "ab");
    EXPECT_EQ(Content(编辑框2), "cd");
}

TEST(ControlExists, FollowsTheWindowFromLoadingToClosing)
{
    app::InitFrame(chat::ChatWindowDefinitions());
    // After InitFrame alone the window is defined but not loaded, and its controls do not count as
    // existing.
    EXPECT_FALSE(services::ControlExists(编辑框2));
    app::LoadWindow(chat::kChatWindowNumber);
    EXPECT_TRUE(services::ControlExists(编辑框2));
    EXPECT_TRUE(services::ControlExists(chat::kChatWindow));
    EXPECT_FALSE(services::ControlExists(app::ControlRef { chat::kChatWindowNumber, 0x16019999 }));

    platform::RequestClose(app::FindControl(chat::kChatWindow)->native);
    // RequestClose only asks; the window is closed once the pending events are processed, and only
    // then do the checks below hold.
    app::ProcessPendingEvents();

    EXPECT_FALSE(services::ControlExists(编辑框2));
    EXPECT_FALSE(services::ControlExists(chat::kChatWindow));
}

// The report is a box that is not modal; the helper accepts it and writes what it showed to
// stderr, where the death test reads it.
TEST(EditAndFocusDeathTest, MissingControlEndsTheProgramWithTheFatalReport)
{
    // Leaves the chat window loaded once and then closed, for the rows that call into a closed
    // window.
    const auto closeChatWindow = [] {
        LoadChatWindow();
        platform::RequestClose(app::FindControl(chat::kChatWindow)->native);
        app::ProcessPendingEvents();
    };
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    };
    const Row rows[] = {
        { "focus, unknown control number", LoadChatWindow,
            [] {
                FocusControl(app::ControlRef { chat::kChatWindowNumber, 0x16019999 });
            } },
        { "append, unknown window number", LoadChatWindow,
            [] {
                // 编辑框1's own control number under a window number that is not loaded, so only the
                // window part of the reference is wrong.
                AppendText(app::ControlRef { 0x52019999, 编辑框1.control }, { "x" });
            } },
        { "focus, window not built yet", [] { app::InitFrame(chat::ChatWindowDefinitions()); },
            [] { FocusControl(编辑框2); } },
        { "append, window closed", closeChatWindow, [] { AppendText(编辑框1, { "x" }); } },
        { "focus, window closed", closeChatWindow, [] { FocusControl(编辑框2); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row runs in its own child process; the report is set to be accepted before the call
        // because it is shown during the call, and the pattern is matched against what it wrote to
        // stderr.
        EXPECT_EXIT(
            {
                row.prepare();
                support::AcceptFatalReportWhenShown();
                row.call();
            },
            testing::ExitedWithCode(support::kFatalReportExitCode),
            "fatal report \\[错误\\] stop not-modal .*text=.*指定窗口或窗口组件不存在或尚未载入");
    }
}

} // namespace
