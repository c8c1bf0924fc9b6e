// The contract suite's probe of the Win32 backend, under Wine on a private display.
#include "platform/application.h"
#include "platform/message_queue.h"
#include "platform/win32/win32_backend.h"
#include "tests/contract/probe.h"

#include <windows.h>

namespace probe {

namespace {

int g_answerButton = 0;

int ButtonOf(platform::MessageBoxAnswer answer)
{
    using A = platform::MessageBoxAnswer;
    switch (answer) {
    case A::ok:
        return IDOK;
    case A::cancel:
        return IDCANCEL;
    case A::abort:
        return IDABORT;
    case A::retry:
        return IDRETRY;
    case A::ignore:
        return IDIGNORE;
    case A::yes:
        return IDYES;
    case A::no:
        return IDNO;
    case A::failed:
        break;
    }
    return 0;
}

// Looks for the thread's message box from inside the box's own loop and presses the button.
void CALLBACK PressAnswer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = ::FindWindowW(L"#32770", nullptr);
    if (!box || !::IsWindowVisible(box))
        return;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(g_answerButton, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(box, g_answerButton)));
}

} // namespace

void Start()
{
    platform::StartApplication(0, nullptr);
}

const char* Name()
{
    return "Win32";
}

bool WrapsAtWords(platform::NativeHandle edit)
{
    return platform::win32::WrapsAtWords(edit);
}

void AnswerNextMessageBox(platform::MessageBoxAnswer answer)
{
    g_answerButton = ButtonOf(answer);
    ::SetTimer(nullptr, 0, 20, &PressAnswer);
}

bool QueueKeyPress(platform::NativeHandle target, std::int32_t virtualKey)
{
    // Input from the keyboard, not a posted message: it goes to the focused control, and a pump
    // that keeps the user's input waiting leaves it in the queue.
    if (platform::win32::HwndOf(target) != ::GetFocus())
        return false;
    INPUT inputs[2] {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, inputs, sizeof(INPUT)) == 2;
}

void Settle()
{
    for (int pass = 0; pass < 5; ++pass)
        platform::ProcessPendingMessages();
}

} // namespace probe
