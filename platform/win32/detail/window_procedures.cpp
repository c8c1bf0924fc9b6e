// The window procedure of the top-level windows and the subclass procedure of the controls.
#include "platform/win32/detail/window_procedures.h"

#include "platform/detail/frame_hooks.h"
#include "platform/win32/detail/accessibility.h"
#include "platform/win32/detail/centred_line.h"
#include "platform/win32/detail/dialog_font.h"
#include "platform/win32/detail/dpi.h"
#include "platform/win32/detail/history_view.h"
#include "platform/win32/detail/out_of_memory.h"
#include "platform/win32/detail/registry.h"
#include "platform/win32/win32_backend.h"

#include <string>

namespace platform::detail {

namespace {

// A control's notification to the window or group box that holds it, as the frame hears it.
void Notify(HWND container, WPARAM wParam, LPARAM lParam)
{
    const auto sender = HandleOf(reinterpret_cast<HWND>(lParam));
    const RegisteredWindow* entry = EntryOf(sender);
    const WindowId containerHandle = HandleOf(container);
    if (!entry || containerHandle == WindowId::none || !Hooks().notify)
        return;
    const WORD code = HIWORD(wParam);
    if (code == BN_CLICKED && entry->type == ControlType::pushButton)
        Hooks().notify(containerHandle, entry->commandNumber, Notification::clicked, sender);
    else if (code == EN_CHANGE)
        Hooks().notify(containerHandle, entry->commandNumber, Notification::changed, sender);
}

// The label and the group box are drawn on the button face of whatever holds them, the label's
// text without a background of its own.
LRESULT StaticColours(HDC context, HWND control)
{
    const RegisteredWindow* entry = EntryOf(HandleOf(control));
    if (entry && entry->type == ControlType::label) {
        ::SetBkMode(context, TRANSPARENT);
        ::SetTextColor(context, ::GetSysColor(COLOR_BTNTEXT));
    }
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

bool Contains(HWND window, HWND other)
{
    return other && (other == window || ::IsChild(window, other));
}

// The frame gives the focus on activation, in the activated hook: back where it was when the
// window was left, also after a message box. The system's own handling, which would focus the
// window itself first, is skipped; only a window in which the hook focused nothing takes the
// focus itself, so that the keyboard still reaches it.
void OnActivate(HWND hwnd, bool active)
{
    const WindowId handle = HandleOf(hwnd);
    RegisteredWindow* entry = EntryOf(handle);
    if (!entry)
        return;
    if (!active) {
        const HWND focus = ::GetFocus();
        if (focus && focus != hwnd && ::IsChild(hwnd, focus))
            entry->focus = OwningHandle(focus);
        if (Hooks().deactivated)
            Hooks().deactivated(handle);
        return;
    }
    if (Hooks().activated)
        Hooks().activated(handle);
    if (!EntryOf(handle) || ::GetActiveWindow() != hwnd)
        return;
    if (!Contains(hwnd, ::GetFocus()))
        ::SetFocus(hwnd);
}

// Every control keeps its place and size in logical pixels when the window moves to a screen of
// other dots per inch: both are scaled anew, and the font with them.
BOOL CALLBACK RescaleChild(HWND child, LPARAM scale)
{
    const auto [from, to] = *reinterpret_cast<const std::pair<UINT, UINT>*>(scale);
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    const Rect logical = ToLogical(Rect { rect.left, rect.top, rect.right, rect.bottom }, from);
    const Rect screen = ToScreen(logical, to);
    ::SetWindowPos(child, nullptr, screen.left, screen.top, screen.Width(), screen.Height(),
        SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont(to)), TRUE);
    return TRUE;
}

void OnDpiChanged(HWND hwnd, UINT dpi, const RECT& suggested)
{
    RegisteredWindow* entry = EntryOf(HandleOf(hwnd));
    if (!entry)
        return;
    std::pair<UINT, UINT> scale { entry->dpi, dpi };
    entry->dpi = dpi;
    ::EnumChildWindows(hwnd, &RescaleChild, reinterpret_cast<LPARAM>(&scale));
    ::SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TopLevelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: {
        // The frame decides whether the window goes, and destroys it itself.
        const WindowId handle = HandleOf(hwnd);
        if (handle != WindowId::none && Hooks().closeRequested)
            Hooks().closeRequested(handle);
        return 0;
    }
    case WM_COMMAND:
        if (lParam) {
            Notify(hwnd, wParam, lParam);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        return StaticColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        OnActivate(hwnd, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(hwnd, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_NCDESTROY:
        Unregister(hwnd);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowId handle = HandleOf(hwnd);
    const RegisteredWindow* entry = EntryOf(handle);
    if (entry && entry->type == ControlType::singleLineEdit) {
        LRESULT result = 0;
        if (CentredLineProcedure(hwnd, message, wParam, lParam, result))
            return result;
    }
    switch (message) {
    case WM_SETFOCUS: {
        const LRESULT result = ClassProcedure(hwnd, message, wParam, lParam);
        if (RegisteredWindow* topLevel = TopLevelEntryOf(hwnd))
            topLevel->focus = handle;
        if (handle != WindowId::none && Hooks().focusGained)
            Hooks().focusGained(handle);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = ClassProcedure(hwnd, message, wParam, lParam);
        if (handle != WindowId::none && Hooks().focusLost)
            Hooks().focusLost(handle);
        return result;
    }
    case WM_COMMAND:
        // The controls a group box holds report to it; the box itself would drop it.
        if (entry && entry->type == ControlType::groupBox && lParam) {
            Notify(hwnd, wParam, lParam);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // The system's group box draws only its frame and title; what lies inside it would
        // show whatever was on the screen before.
        if (entry && entry->type == ControlType::groupBox) {
            RECT rect;
            ::GetClientRect(hwnd, &rect);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rect, ::GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (entry && entry->type == ControlType::groupBox)
            return StaticColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_GETOBJECT:
        // The program's own box is a text box to screen readers, whether it has a name or not.
        if (entry && (!entry->accessibleName.empty() || IsHistoryView(hwnd))) {
            if (const LRESULT result
                = AccessibleObjectWithName(hwnd, entry->accessibleName, wParam, lParam))
                return result;
        }
        break;
    case WM_NCDESTROY:
        Unregister(hwnd);
        break;
    default:
        break;
    }
    return ClassProcedure(hwnd, message, wParam, lParam);
}

} // namespace

const wchar_t* TopLevelClassName()
{
    static const wchar_t* const kName = L"HeheChatWindow";
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &GuardedProcedure<TopLevelProcedure>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hIcon = static_cast<HICON>(::LoadImageW(windowClass.hInstance,
            MAKEINTRESOURCEW(win32::kProgramIconResource), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        if (!windowClass.hIcon)
            windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        windowClass.hIconSm = static_cast<HICON>(
            ::LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(win32::kProgramIconResource),
                IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kName;
        registered = ::RegisterClassExW(&windowClass) != 0;
    }
    return kName;
}

LRESULT ClassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto procedure = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(control, GWLP_USERDATA));
    return procedure ? ::CallWindowProcW(procedure, control, message, wParam, lParam)
                     : ::DefWindowProcW(control, message, wParam, lParam);
}

void WatchControl(HWND control)
{
    // The procedure of the control's class is kept in the window's own slot for the program's
    // data, not in a window property as the common controls' subclassing keeps it: every
    // message would then ask for the property, which under Wine is a request to its server.
    // The slot is read without one, and stays with the window until it is gone.
    ::SetWindowLongPtrW(control, GWLP_USERDATA,
        ::SetWindowLongPtrW(control, GWLP_WNDPROC,
            reinterpret_cast<LONG_PTR>(&GuardedProcedure<ControlProcedure>)));
    // The box was made, and given its font, with the system's frame; from now on it has its own.
    const RegisteredWindow* entry = EntryOf(HandleOf(control));
    if (entry && entry->type == ControlType::singleLineEdit)
        RecalculateFrame(control);
}

} // namespace platform::detail
