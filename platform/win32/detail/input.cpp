// The system's input messages turned into the frame's: conventional key codes (the system's own),
// modifier bits and client coordinates in logical pixels, offered to the frame's pre-translation
// before the control sees them.
#include "platform/win32/detail/input.h"

#include "platform/detail/frame_hooks.h"
#include "platform/win32/detail/dpi.h"
#include "platform/win32/detail/message_box_copy.h"
#include "platform/win32/detail/out_of_memory.h"
#include "platform/win32/detail/registry.h"

#include <windowsx.h>

namespace platform::detail {

namespace {

std::uint32_t CurrentModifiers()
{
    std::uint32_t bits = 0;
    if (::GetKeyState(VK_CONTROL) < 0)
        bits |= kModifierCtrl;
    if (::GetKeyState(VK_SHIFT) < 0)
        bits |= kModifierShift;
    if (::GetKeyState(VK_MENU) < 0)
        bits |= kModifierAlt;
    return bits;
}

PreTranslationResult Offer(const Message& message)
{
    const auto hook = Hooks().preTranslate;
    return hook ? hook(message) : PreTranslationResult {};
}

bool StillThere(WindowId target)
{
    return HwndOf(target) != nullptr;
}

bool IsEdit(WindowId target)
{
    const RegisteredWindow* entry = EntryOf(target);
    return entry && entry->role == HandleRole::control
        && (entry->type == ControlType::singleLineEdit
            || entry->type == ControlType::multiLineEdit);
}

bool PreTranslateKey(const MSG& msg, WindowId target)
{
    Message message;
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    message.kind = down ? MessageKind::keyDown : MessageKind::keyUp;
    message.target = target;
    message.virtualKey = static_cast<std::int32_t>(msg.wParam);
    message.modifiers = CurrentModifiers();
    if (Offer(message).action == PreTranslation::consume || !StillThere(target))
        return true;
    // The system's edit control leaves Ctrl+A to the dialog manager on older systems and under
    // Wine; the program has none, so the box selects all itself. Without translation no
    // character follows the key.
    if (down && message.virtualKey == 'A' && message.modifiers == kModifierCtrl && IsEdit(target)) {
        ::SendMessageW(HwndOf(target), EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

bool IsHighSurrogate(WPARAM unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(WPARAM unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void DispatchCharacter(MSG msg, char32_t codePoint)
{
    if (codePoint <= 0xFFFF) {
        msg.wParam = codePoint;
        ::DispatchMessageW(&msg);
        return;
    }
    codePoint -= 0x10000;
    msg.wParam = 0xD800 + (codePoint >> 10);
    ::DispatchMessageW(&msg);
    msg.wParam = 0xDC00 + (codePoint & 0x3FF);
    ::DispatchMessageW(&msg);
}

bool PreTranslateCharacter(MSG& msg, WindowId target)
{
    // Ctrl+Backspace types DEL, which is no character anybody typed.
    if (msg.wParam == 0x7F)
        return false;
    char32_t codePoint = static_cast<char32_t>(msg.wParam);
    bool pair = false;
    if (IsHighSurrogate(msg.wParam)) {
        // A character beyond the basic plane comes as two messages; the frame sees it once.
        MSG low;
        if (::PeekMessageW(&low, msg.hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE)
            && IsLowSurrogate(low.wParam)) {
            ::PeekMessageW(&low, msg.hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low.wParam - 0xDC00);
            pair = true;
        }
    }
    Message message;
    message.kind = MessageKind::character;
    message.target = target;
    message.character = codePoint;
    message.modifiers = CurrentModifiers();
    const PreTranslationResult result = Offer(message);
    if (result.action == PreTranslation::consume || !StillThere(target))
        return true;
    if (result.action == PreTranslation::replaceCharacter)
        codePoint = result.replacement;
    if (!pair && codePoint <= 0xFFFF) {
        msg.wParam = codePoint;
        return false;
    }
    DispatchCharacter(msg, codePoint);
    return true;
}

bool PreTranslateMouse(const MSG& msg, WindowId target)
{
    Message message;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        message.kind = MessageKind::leftButtonDown;
        break;
    case WM_LBUTTONUP:
        message.kind = MessageKind::leftButtonUp;
        break;
    case WM_LBUTTONDBLCLK:
        message.kind = MessageKind::leftDoubleClick;
        break;
    case WM_RBUTTONDOWN:
        message.kind = MessageKind::rightButtonDown;
        break;
    case WM_RBUTTONUP:
        message.kind = MessageKind::rightButtonUp;
        break;
    default:
        message.kind = MessageKind::mouseMove;
        break;
    }
    POINT point { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
    const HWND targetWindow = HwndOf(target);
    if (targetWindow != msg.hwnd)
        ::MapWindowPoints(msg.hwnd, targetWindow, &point, 1);
    const std::uint32_t dpi = DpiOf(targetWindow);
    message.target = target;
    message.x = ToLogical(point.x, dpi);
    message.y = ToLogical(point.y, dpi);
    message.modifiers = CurrentModifiers();
    return Offer(message).action == PreTranslation::consume || !StillThere(target);
}

bool PreTranslateWheel(const MSG& msg, WindowId target)
{
    Message message;
    message.kind = MessageKind::wheel;
    message.target = target;
    message.wheelDelta = GET_WHEEL_DELTA_WPARAM(msg.wParam);
    message.modifiers = CurrentModifiers();
    return Offer(message).action == PreTranslation::consume || !StillThere(target);
}

HHOOK g_messageFilter = nullptr;

LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    // Only the loops of dialogs (message boxes): the keys of an open menu, a context menu of an
    // edit box among them, are the menu's, so that Esc closes the menu rather than the window and
    // Enter chooses an item rather than sending.
    if (code == MSGF_DIALOGBOX) {
        MSG& message = *reinterpret_cast<MSG*>(lParam);
        if (CopyMessageBoxOnCtrlC(message) || PreTranslateMessage(message))
            return TRUE;
    }
    return ::CallNextHookEx(g_messageFilter, code, wParam, lParam);
}

} // namespace

bool PreTranslateMessage(MSG& msg)
{
    const UINT kind = msg.message;
    const bool key
        = kind == WM_KEYDOWN || kind == WM_KEYUP || kind == WM_SYSKEYDOWN || kind == WM_SYSKEYUP;
    const bool character = kind == WM_CHAR;
    const bool mouse = kind == WM_LBUTTONDOWN || kind == WM_LBUTTONUP || kind == WM_LBUTTONDBLCLK
        || kind == WM_RBUTTONDOWN || kind == WM_RBUTTONUP || kind == WM_MOUSEMOVE;
    const bool wheel = kind == WM_MOUSEWHEEL;
    if (!key && !character && !mouse && !wheel)
        return false;
    const WindowId target = OwningHandle(msg.hwnd);
    if (target == WindowId::none)
        return false;
    if (key)
        return PreTranslateKey(msg, target);
    if (character)
        return PreTranslateCharacter(msg, target);
    if (mouse)
        return PreTranslateMouse(msg, target);
    return PreTranslateWheel(msg, target);
}

void PreTranslateInModalLoops()
{
    if (!g_messageFilter)
        g_messageFilter = ::SetWindowsHookExW(
            WH_MSGFILTER, &GuardedHook<MessageFilter>, nullptr, ::GetCurrentThreadId());
}

} // namespace platform::detail
