// ShowMessageBox: what it asks of the platform's box (the text form of any value, the title, the
// owner, the modality) and the result each answer gives.
#include "app/frame.h"
#include "app/load_window.h"
#include "platform/memory/memory_backend.h"
#include "platform/message_box.h"
#include "services/date_time.h"
#include "services/message_box.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;
using platform::MessageBoxAnswer;
using services::ShowMessageBox;
using services::Value;

// The style's flags reach the box as they were, task-modal unless system-modal was asked for;
// the answer becomes its result code, and a box that could not be shown reads as OK.
TEST(MessageBox, PassesTheStyleOnAndTurnsEachAnswerIntoItsResult)
{
    // Style is what the caller passes, answer is what the box returns, shownStyle is the style the
    // box must have received, and result is ShowMessageBox's return value.
    struct Row
    {
        const char* name;
        std::int32_t style;
        MessageBoxAnswer answer;
        std::uint32_t shownStyle;
        std::int32_t result;
    };
    // In every row but the system-modal one, shownStyle is the style with 0x2000 added, as in
    // 0x124 becoming 0x2124; the system-modal row keeps 0x1010 unchanged.
    const Row rows[] = {
        { "OK", 0x0, MessageBoxAnswer::ok, 0x2000, 0 },
        { "Cancel", 0x1, MessageBoxAnswer::cancel, 0x2001, 1 },
        { "Abort", 0x2, MessageBoxAnswer::abort, 0x2002, 2 },
        { "Retry", 0x5, MessageBoxAnswer::retry, 0x2005, 3 },
        { "Ignore", 0x2, MessageBoxAnswer::ignore, 0x2002, 4 },
        { "Yes, question icon, second default", 0x124, MessageBoxAnswer::yes, 0x2124, 5 },
        { "No", 0x4, MessageBoxAnswer::no, 0x2004, 6 },
        { "system-modal stays so", 0x1010, MessageBoxAnswer::ok, 0x1010, 0 },
        { "task-modal asked for", 0x2000, MessageBoxAnswer::ok, 0x2000, 0 },
        { "the box could not be shown", 0x1, MessageBoxAnswer::failed, 0x2001, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The answer is queued before the call, so the box that ShowMessageBox opens is answered
        // with it.
        support::AnswerNextMessageBoxes({ row.answer });

        EXPECT_EQ(ShowMessageBox("question"sv, row.style), row.result);

        // The list must not be empty before back() is read; back() is the box shown most recently,
        // that is, this row's.
        ASSERT_FALSE(support::ShownMessageBoxes().empty());
        EXPECT_EQ(support::ShownMessageBoxes().back().style, row.shownStyle);
    }
}

TEST(MessageBox, ShowsEveryValueKindThroughItsTextForm)
{
    const std::string gbkText = Gbk("你好");
    struct Row
    {
        const char* name;
        Value message;
        const char* shown;
    };
    // Absent text (a default string_view) and empty text both show nothing, as does
    // std::monostate, which has no text form.
    const Row rows[] = {
        { "text", std::string_view(gbkText), "你好" },
        { "absent text", std::string_view {}, "" },
        { "empty text", ""sv, "" },
        { "date-time", services::DateTimeFromFields(2024, 3, 5, 14, 7, 9),
            "2024年3月5日14时7分9秒" },
        { "true", true, "真" },
        { "false", false, "假" },
        { "32-bit integer", std::int32_t { 42 }, "42" },
        { "8-bit integer", std::uint8_t { 200 }, "200" },
        { "64-bit integer", std::int64_t { -7000000000 }, "-7000000000" },
        { "double", 2.5, "2.5" },
        { "float", 0.1f, "0.1" },
        { "kind without text form", std::monostate {}, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::AnswerNextMessageBoxes({ platform::MessageBoxAnswer::ok });

        EXPECT_EQ(ShowMessageBox(row.message), services::kResultOk);

        ASSERT_FALSE(support::ShownMessageBoxes().empty());
        EXPECT_EQ(support::ShownMessageBoxes().back().text, row.shown);
    }
}

TEST(MessageBox, TitleIsTheCallersOrTheDefaultAndAnAbsentTitleIsNone)
{
    const std::string gbkTitle = Gbk("提示");
    struct Row
    {
        const char* name;
        std::optional<Value> title;
        bool hasTitle;
        const char* shown;
    };
    // An omitted title gets the default, while an absent text title means no title at all, so the
    // platform's own is used.
    const Row rows[] = {
        { "omitted", std::nullopt, true, "信息：" },
        { "given", Value(std::string_view(gbkTitle)), true, "提示" },
        { "absent text, the platform's own title", Value(std::string_view {}), false, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::AnswerNextMessageBoxes({ platform::MessageBoxAnswer::ok });

        EXPECT_EQ(ShowMessageBox("message"sv, 0, row.title), services::kResultOk);

        ASSERT_FALSE(support::ShownMessageBoxes().empty());
        // The box record is copied so the checks read one fixed entry.
        const support::ShownBox box = support::ShownMessageBoxes().back();
        EXPECT_EQ(box.hasTitle, row.hasTitle);
        EXPECT_EQ(box.title, row.shown);
        EXPECT_EQ(box.text, "message");
    }
}

TEST(MessageBox, OwnerIsALoadedWindowOrAHandleAndAWindowNotLoadedIsLeftOut)
{
    // A window number that is defined in the frame's table but never loaded.
    constexpr std::uint32_t kUnbuiltWindowNumber = 0x51000002;
    const support::TestWindow shape = support::ChatShapedWindow();
    std::vector<support::TestWindow> windows;
    windows.push_back(support::ChatShapedWindow());
    windows.push_back(support::ChatShapedWindow(kUnbuiltWindowNumber));
    // Both windows are built from the same shape, so they share this control number and the rows
    // below differ only in window number.
    const std::uint32_t windowControl = shape.Number(support::kWindowUnit);
    app::InitFrame(support::Freeze(std::move(windows)));
    app::LoadWindow(support::kTestWindowNumber);
    const platform::WindowId window = support::UnitNative(support::kWindowUnit);
    ASSERT_NE(window, platform::WindowId::none);

    struct Row
    {
        const char* name;
        services::MessageBoxOwner owner;
        platform::WindowId shownOwner;
    };
    const Row rows[] = {
        { "none", std::monostate {}, platform::WindowId::none },
        { "loaded window", app::ControlRef { support::kTestWindowNumber, windowControl }, window },
        { "native handle", window, window },
        { "window in the table but not built",
            app::ControlRef { kUnbuiltWindowNumber, windowControl }, platform::WindowId::none },
        { "unknown window number", app::ControlRef { 0x51000077, windowControl },
            platform::WindowId::none },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::AnswerNextMessageBoxes({ platform::MessageBoxAnswer::ok });

        EXPECT_EQ(ShowMessageBox("text"sv, 0, std::nullopt, row.owner), services::kResultOk);

        // The platform's own record is read here because it carries the owner field.
        const auto& shown = platform::memory::ShownMessageBoxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().owner, row.shownOwner);
        // Task-modal whoever owns it.
        EXPECT_NE(shown.back().style & platform::kMessageBoxTaskModal, 0u);
    }
}

} // namespace
