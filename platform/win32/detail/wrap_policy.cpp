// The multi-line box's wrapping, and the replacement of its native control when it changes.
#include "platform/win32/detail/wrap_policy.h"

#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/window_procedures.h"

#include <algorithm>
#include <string>

namespace platform::detail {

namespace {

bool IsBreakPoint(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n'
        || character >= 0x2E80;
}

bool Wraps(HWND edit)
{
    return (::GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
}

std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The system's edit control takes its wrapping from its style when it is made, so a box that
// changes it is made anew in place of the old one, under the same handle.
void SetWrapping(RegisteredWindow& entry, bool wrap, bool keepText)
{
    const HWND old = entry.hwnd;
    if (Wraps(old) == wrap)
        return;
    auto style = static_cast<DWORD>(::GetWindowLongW(old, GWL_STYLE));
    style = wrap ? style & ~(ES_AUTOHSCROLL | WS_HSCROLL) : style | ES_AUTOHSCROLL | WS_HSCROLL;
    const HWND parent = ::GetParent(old);
    RECT rect;
    ::GetWindowRect(old, &rect);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    const HWND fresh = ::CreateWindowExW(static_cast<DWORD>(::GetWindowLongW(old, GWL_EXSTYLE)),
        L"EDIT", L"", style & ~WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(::GetDlgCtrlID(old))),
        ::GetModuleHandleW(nullptr), nullptr);
    if (!fresh)
        return;
    ::SendMessageW(fresh, WM_SETFONT, ::SendMessageW(old, WM_GETFONT, 0, 0), FALSE);
    ::SendMessageW(fresh, EM_SETLIMITTEXT, ::SendMessageW(old, EM_GETLIMITTEXT, 0, 0), 0);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(
        old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (keepText) {
        ::SetWindowTextW(fresh, TextOf(old).c_str());
        ::SendMessageW(fresh, EM_SETSEL, start, end);
    }
    ::SetWindowPos(fresh, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool hadFocus = ::GetFocus() == old;
    Rebind(old, fresh);
    WatchControl(fresh);
    if (style & WS_VISIBLE)
        ::ShowWindow(fresh, SW_SHOWNA);
    ::DestroyWindow(old);
    if (hadFocus)
        ::SetFocus(fresh);
}

RegisteredWindow* WrappingBox(NativeHandle edit)
{
    RegisteredWindow* entry = EntryOf(edit);
    return entry && entry->type == ControlType::multiLineEdit && entry->wrapsLongLines ? entry
                                                                                       : nullptr;
}

} // namespace

std::size_t LongestUnbrokenRun(std::wstring_view text, std::size_t carried)
{
    std::size_t longest = carried;
    std::size_t run = carried;
    for (const wchar_t character : text) {
        if (IsBreakPoint(character)) {
            run = 0;
            continue;
        }
        longest = std::max(longest, ++run);
        if (longest >= kLongRunCharacters)
            break;
    }
    return longest;
}

void FitWrapToWholeText(NativeHandle edit, std::wstring_view text)
{
    if (RegisteredWindow* entry = WrappingBox(edit))
        SetWrapping(*entry, LongestUnbrokenRun(text) < kLongRunCharacters, false);
}

void FitWrapToInsertion(NativeHandle edit, std::wstring_view text)
{
    RegisteredWindow* entry = WrappingBox(edit);
    if (!entry || !Wraps(entry->hwnd))
        return; // Only setting the box's whole text takes it back.
    // The run that ends at the caret goes on into the inserted text.
    DWORD caret = 0;
    ::SendMessageW(entry->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    const std::wstring before = TextOf(entry->hwnd).substr(0, caret);
    std::size_t carried = 0;
    for (auto it = before.rbegin(); it != before.rend() && carried < kLongRunCharacters; ++it) {
        if (IsBreakPoint(*it))
            break;
        ++carried;
    }
    if (LongestUnbrokenRun(text, carried) >= kLongRunCharacters)
        SetWrapping(*entry, false, true);
}

} // namespace platform::detail
