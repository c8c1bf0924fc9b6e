// Copying a message box's texts on Ctrl+C, in the layout of the system's own boxes.
#include "platform/win32/detail/message_box_copy.h"

#include "platform/detail/native_text.h"
#include "platform/win32/detail/clipboard.h"
#include "platform/win32/detail/wide_text.h"

#include <string>
#include <vector>

namespace platform::detail {

namespace {

// Number of ScopedMessageBox guards alive; guards may nest, and while it is zero
// CopyMessageBoxOnCtrlC leaves every key alone.
int g_openBoxes = 0;

std::wstring TextOf(HWND hwnd)
{
    // One unit more than the length, for the NUL that GetWindowTextW writes; the string is then
    // cut to the count it returns, so a failed call yields an empty text.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct BoxTexts
{
    std::wstring message;
    std::vector<std::u16string> buttons;
};

// EnumChildWindows callback that always returns TRUE so every child is visited; children with
// empty text are skipped, button texts are kept in enumeration order, and static texts are joined
// with no separator.
BOOL CALLBACK CollectText(HWND child, LPARAM texts)
{
    auto& collected = *reinterpret_cast<BoxTexts*>(texts);
    wchar_t className[16] {};
    ::GetClassNameW(child, className, 16);
    const std::wstring text = TextOf(child);
    if (text.empty())
        return TRUE;
    if (::lstrcmpiW(className, L"Button") == 0) {
        collected.buttons.emplace_back(Utf16Of(text));
    } else if (::lstrcmpiW(className, L"Static") == 0) {
        collected.message += text;
    }
    return TRUE;
}

} // namespace

ScopedMessageBox::ScopedMessageBox()
{
    ++g_openBoxes;
}

ScopedMessageBox::~ScopedMessageBox()
{
    --g_openBoxes;
}

bool CopyMessageBoxOnCtrlC(const MSG& message)
{
    // Only a Ctrl+C key-down with Alt up counts; Shift is not checked.
    if (g_openBoxes == 0 || message.message != WM_KEYDOWN || message.wParam != 'C'
        || ::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0)
        return false;
    const HWND box = ::GetAncestor(message.hwnd, GA_ROOT);
    wchar_t className[16] {};
    ::GetClassNameW(box, className, 16);
    // "#32770" is the system's dialog class, so Ctrl+C in any other window passes on to its
    // control.
    if (std::wstring_view(className) != L"#32770")
        return false;
    BoxTexts texts;
    ::EnumChildWindows(box, &CollectText, reinterpret_cast<LPARAM>(&texts));
    const std::u16string copied = MessageBoxCopyText(Utf16Of(TextOf(box)), Utf16Of(texts.message),
        texts.buttons.data(), texts.buttons.size(), u"\r\n");
    PutTextOnClipboard(box, std::wstring(copied.begin(), copied.end()));
    return true;
}

} // namespace platform::detail
