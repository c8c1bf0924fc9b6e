// Memory that cannot be had while the Win32 backend handles a message reaches the frame's
// out-of-memory report, wherever the system entered the backend: a posted message dispatched by
// the pump, a message the system sends straight to a window procedure, the pre-translation.
#include "platform/application.h"
#include "platform/frame_hooks.h"
#include "platform/message_queue.h"
#include "platform/win32/win32_backend.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <windows.h>

namespace {

using platform::WindowId;

// The frame's hook ends the program with its report; this one says it was reached and ends with
// a code of its own, which neither an abort nor the backend's own fallback gives.
constexpr int kReportedExitCode = 42;

void ReportReached()
{
    std::fputs("out of memory reported\n", stderr);
    std::fflush(stderr);
    std::_Exit(kReportedExitCode);
}

[[noreturn]] void FailToAllocate()
{
    throw std::bad_alloc();
}

TEST(OutOfMemoryDeathTest, AnAllocationFailureWhileAMessageIsHandledReachesTheFrameReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row
    {
        const char* name;
        platform::FrameHooks hooks;
        std::function<void(HWND)> send;
    };
    platform::FrameHooks inCloseRequest;
    inCloseRequest.closeRequested = [](WindowId) { FailToAllocate(); };
    platform::FrameHooks inPreTranslation;
    inPreTranslation.preTranslate
        = [](const platform::Message&) -> platform::PreTranslationResult { FailToAllocate(); };
    const Row rows[] = {
        { "a posted close request, in the window procedure", inCloseRequest,
            [](HWND window) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);
                platform::ProcessPendingMessages();
            } },
        { "a close request sent straight to the window procedure", inCloseRequest,
            [](HWND window) { ::SendMessageW(window, WM_CLOSE, 0, 0); } },
        { "a key, in the pre-translation", inPreTranslation,
            [](HWND window) {
                ::PostMessageW(window, WM_KEYDOWN, 'A', 1);
                platform::ProcessPendingMessages();
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                platform::StartApplication(0, nullptr);
                platform::FrameHooks hooks = row.hooks;
                hooks.outOfMemory = &ReportReached;
                platform::SetFrameHooks(hooks);
                const WindowId window
                    = platform::CreateTopLevelWindow({ "", {}, { 100, 100, 475, 445 } });
                row.send(platform::win32::HwndOf(window));
                std::fputs("handled without a report\n", stderr);
                std::exit(0);
            },
            testing::ExitedWithCode(kReportedExitCode), "out of memory reported");
    }
}

} // namespace
