// The multi-line box's wrapping, and the replacement of its native control when it changes.
#include "platform/win32/detail/wrap_policy.h"

#include "platform/detail/wrap_rule.h"
#include "platform/temporary_change.h"
#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/wide_text.h"
#include "platform/win32/detail/window_procedures.h"

#include <string>

namespace platform::detail {

namespace {

// Set while the backend itself changes a box's text, so that the box's change notification is
// not taken for the user's.
bool g_changingBoxText = false;

bool Wraps(HWND edit)
{
    return (::GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
}

std::wstring TextOf(HWND hwnd, std::size_t length)
{
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::size_t TextLength(HWND hwnd)
{
    return static_cast<std::size_t>(::GetWindowTextLengthW(hwnd));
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
        const TemporaryChange changing(g_changingBoxText, true);
        ::SetWindowTextW(fresh, TextOf(old, TextLength(old)).c_str());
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

RegisteredWindow* WrappingBox(WindowId edit)
{
    RegisteredWindow* entry = EntryOf(edit);
    return entry && entry->type == ControlType::multiLineEdit && entry->wrapsLongLines ? entry
                                                                                       : nullptr;
}

// The length of the run without a break point that ends at `position`: what the box kept when
// that is its end, else read from the text before it (at most one long run's worth of lines are
// needed, but the control offers no cheaper way than the text up to there).
std::size_t RunEndingAt(RegisteredWindow& entry, std::size_t position, std::size_t length)
{
    if (position == length && entry.trailingRunKnown)
        return entry.trailingRun;
    const std::wstring before = TextOf(entry.hwnd, position);
    const std::size_t run = TrailingRun(Utf16Of(before));
    if (position == length) {
        entry.trailingRun = run;
        entry.trailingRunKnown = true;
    }
    return run;
}

} // namespace

void SetBoxText(WindowId edit, const std::wstring& text)
{
    if (RegisteredWindow* entry = WrappingBox(edit)) {
        SetWrapping(*entry, WrapsAtWordsForWholeText(Utf16Of(text)), false);
        entry->trailingRun = TrailingRun(Utf16Of(text));
        entry->trailingRunKnown = true;
    }
    const TemporaryChange changing(g_changingBoxText, true);
    ::SetWindowTextW(HwndOf(edit), text.c_str());
}

void ReplaceBoxSelection(WindowId edit, const std::wstring& text)
{
    if (RegisteredWindow* entry = WrappingBox(edit); entry && Wraps(entry->hwnd)) {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(entry->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
            reinterpret_cast<LPARAM>(&end));
        const std::size_t length = TextLength(entry->hwnd);
        // The run that ends at the selection goes on into the inserted text.
        const std::size_t carried = RunEndingAt(*entry, start, length);
        const bool reachesEnd = end >= length;
        if (reachesEnd) {
            entry->trailingRun = TrailingRun(Utf16Of(text), carried);
            entry->trailingRunKnown = true;
        }
        if (!WrapsAtWordsAfterInsertion(Utf16Of(text), carried))
            SetWrapping(*entry, false, true); // Only setting the whole text takes it back.
    }
    const TemporaryChange changing(g_changingBoxText, true);
    ::SendMessageW(HwndOf(edit), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ForgetBoxTextEnd(WindowId edit)
{
    if (g_changingBoxText)
        return;
    if (RegisteredWindow* entry = WrappingBox(edit))
        entry->trailingRunKnown = false;
}

} // namespace platform::detail
