// The system's message box. Its buttons are in the system's language and Ctrl+C copies its text;
// the style flags are the system's own.
#include "platform/message_box.h"

#include "platform/win32/detail/message_box_copy.h"
#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/spoken_changes.h"
#include "platform/win32/detail/wide_text.h"

namespace platform {

namespace {

MessageBoxAnswer AnswerOf(int result)
{
    switch (result) {
    case IDOK:
        return MessageBoxAnswer::ok;
    case IDCANCEL:
        return MessageBoxAnswer::cancel;
    case IDABORT:
        return MessageBoxAnswer::abort;
    case IDRETRY:
        return MessageBoxAnswer::retry;
    case IDIGNORE:
        return MessageBoxAnswer::ignore;
    case IDYES:
        return MessageBoxAnswer::yes;
    case IDNO:
        return MessageBoxAnswer::no;
    default:
        return MessageBoxAnswer::failed;
    }
}

} // namespace

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    const std::wstring text = detail::GbkToWide(request.text);
    const std::wstring title = request.title ? detail::GbkToWide(*request.title) : std::wstring();
    // A task-modal box disables the program's windows until it closes, so none of them can be
    // activated when it goes and the system may leave the activation nowhere; the window that
    // was active gets it back, and with it the focus it remembers.
    const HWND previouslyActive = ::GetActiveWindow();
    const detail::ScopedMessageBox open;
    const detail::ScopedMessageBoxAnnouncement announcement;
    const int result = ::MessageBoxW(detail::HwndOf(request.owner), text.c_str(),
        request.title ? title.c_str() : nullptr, request.style);
    if (previouslyActive && ::IsWindow(previouslyActive) && ::IsWindowVisible(previouslyActive)
        && ::IsWindowEnabled(previouslyActive) && ::GetActiveWindow() != previouslyActive)
        ::SetForegroundWindow(previouslyActive);
    return AnswerOf(result);
}

} // namespace platform
