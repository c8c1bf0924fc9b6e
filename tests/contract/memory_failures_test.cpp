// What happens when the window system fails, on the in-memory backend, which fails on request: a
// window that cannot be made, an edit box that cannot be made anew, memory that cannot be had.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "app/text.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/edit_control.h"
#include "platform/memory/memory_backend.h"
#include "platform/window.h"
#include "services/properties.h"
#include "tests/support/input.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using app::EditBoxProperty;

// AddressSanitizer reports a failed allocation and ends the process itself: no bad_alloc reaches
// the program there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationFailureEndsTheProcess = true;
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
constexpr bool kAllocationFailureEndsTheProcess = true;
#    else
constexpr bool kAllocationFailureEndsTheProcess = false;
#    endif
#else
constexpr bool kAllocationFailureEndsTheProcess = false;
#endif

class MemoryFailures : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::memory::Reset();
        app::InitFrame(chat::ChatWindowDefinitions());
    }

    void LoadChatWindow()
    {
        app::LoadWindow(chat::kChatWindowNumber);
        app::ProcessPendingEvents();
    }
};

TEST_F(MemoryFailures, AWindowThatCannotBeMadeEndsTheProgramWithTheFatalReport)
{
    // The window itself, its first control, one further on.
    for (const int succeeding : { 0, 1, 5 }) {
        SCOPED_TRACE(succeeding);
        EXPECT_EXIT(
            {
                platform::memory::FailNextCreations(1, succeeding);
                LoadChatWindow();
            },
            testing::ExitedWithCode(support::kFatalReportExitCode), "message box: ");
    }
}

TEST_F(MemoryFailures, AnEditBoxThatCannotBeMadeAnewKeepsTheOldOne)
{
    LoadChatWindow();
    services::WriteProperty(chat::编辑框1, EditBoxProperty::content, std::string_view("kept"));
    const platform::WindowId before = app::FindControl(chat::编辑框1)->native;
    const bool multiLine
        = services::ReadProperty(chat::编辑框1, EditBoxProperty::multiLine).AsInteger() != 0;
    platform::memory::FailNextCreations(1);
    services::WriteProperty(chat::编辑框1, EditBoxProperty::multiLine, !multiLine);
    const platform::WindowId after = app::FindControl(chat::编辑框1)->native;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(platform::IsWindow(after));
    EXPECT_EQ(platform::GetText(after), "kept");
    // The next attempt, with the window system back, replaces it.
    services::WriteProperty(chat::编辑框1, EditBoxProperty::multiLine, multiLine);
    services::WriteProperty(chat::编辑框1, EditBoxProperty::multiLine, !multiLine);
    EXPECT_NE(app::FindControl(chat::编辑框1)->native, before);
    EXPECT_EQ(platform::GetText(app::FindControl(chat::编辑框1)->native), "kept");
}

TEST_F(MemoryFailures, MemoryThatCannotBeHadReachesTheFatalReportWithTheByteCount)
{
    if (kAllocationFailureEndsTheProcess)
        GTEST_SKIP() << "the address sanitizer ends the process at a failed allocation";
    LoadChatWindow();
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            app::Text::Allocate(std::numeric_limits<std::size_t>::max() / 2);
        },
        testing::ExitedWithCode(support::kFatalReportExitCode),
        "fatal report .*text=.*9223372036854775808");
}

} // namespace
