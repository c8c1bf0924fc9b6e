// The child controls: the system's EDIT, BUTTON and STATIC controls, and the program's own edit
// box for the single-line boxes and wherever a multi-line box wraps its lines.
#include "platform/controls.h"

#include "platform/win32/detail/dialog_font.h"
#include "platform/win32/detail/dpi.h"
#include "platform/win32/detail/history_view.h"
#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/wide_text.h"
#include "platform/win32/detail/window_procedures.h"

namespace platform {

namespace {

struct NativeKind
{
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

NativeKind KindFor(const ControlCreation& creation)
{
    const DWORD edgeStyle = creation.sunkenEdge ? WS_EX_CLIENTEDGE : 0;
    DWORD editStyle = creation.readOnly ? ES_READONLY : 0;
    if (!creation.hideSelection)
        editStyle |= ES_NOHIDESEL;
    switch (creation.type) {
    case ControlType::singleLineEdit:
        // The system's single-line box takes seconds for a long paste and as long again for
        // every character typed after it, and keeps the room of its longest text; the program's
        // own box, without ES_MULTILINE, keeps one line that scrolls sideways.
        return { detail::HistoryViewClassName(), editStyle | ES_LEFT | ES_AUTOHSCROLL, edgeStyle };
    case ControlType::multiLineEdit: {
        DWORD style = editStyle | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (creation.verticalScrollBar)
            style |= WS_VSCROLL;
        // With a horizontal scroll bar the system's box scrolls sideways, at the same cost per
        // character at any length. Without one the box wraps its lines: the system's box would
        // lay out a long paragraph in time that grows with the square of its length, so the
        // program's own box, which takes the same styles, wraps them.
        if (creation.horizontalScrollBar)
            return { L"EDIT", style | WS_HSCROLL | ES_AUTOHSCROLL, edgeStyle };
        return { detail::HistoryViewClassName(), style, edgeStyle };
    }
    case ControlType::pushButton:
        return { L"BUTTON", BS_PUSHBUTTON, 0 };
    case ControlType::groupBox:
        return { L"BUTTON", BS_GROUPBOX, 0 };
    case ControlType::label:
        return { L"STATIC", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, 0 };
    }
    return { L"STATIC", 0, 0 };
}

bool IsEdit(ControlType type)
{
    return type == ControlType::singleLineEdit || type == ControlType::multiLineEdit;
}

} // namespace

WindowId CreateControl(const ControlCreation& creation)
{
    const HWND parent = detail::HwndOf(creation.parent);
    if (!parent)
        return WindowId::none;
    const NativeKind kind = KindFor(creation);
    // Siblings are clipped so that the stacking order decides what shows where they overlap.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
    if (creation.disabled)
        style |= WS_DISABLED;
    const std::uint32_t dpi = detail::DpiOf(parent);
    const Rect rect = detail::ToScreen(creation.rect, dpi);
    const HWND hwnd = ::CreateWindowExW(kind.extendedStyle, kind.className, L"", style, rect.left,
        rect.top, rect.Width(), rect.Height(), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(creation.commandNumber & 0xFFFF)),
        ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return WindowId::none;
    const WindowId handle = detail::Register(
        hwnd, detail::HandleRole::control, creation.type, creation.commandNumber);
    detail::RegisteredWindow& entry = *detail::EntryOf(handle);
    if (!creation.accessibleName.empty())
        entry.accessibleName = detail::GbkToWide(creation.accessibleName);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(detail::DialogFont(dpi)), FALSE);
    if (IsEdit(creation.type))
        ::SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    detail::WatchControl(hwnd);
    std::wstring text = detail::GbkToWide(creation.text);
    if (creation.type == ControlType::multiLineEdit)
        text = detail::ToBoxLineBreaks(text);
    ::SetWindowTextW(hwnd, text.c_str());
    return handle;
}

void SetParent(WindowId control, WindowId newParent)
{
    const HWND hwnd = detail::HwndOf(control);
    const HWND parent = detail::HwndOf(newParent);
    if (!hwnd || !parent || ::GetParent(hwnd) == parent)
        return;
    // The place within the old container becomes the place within the new one.
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    ::SetParent(hwnd, parent);
    ::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform
