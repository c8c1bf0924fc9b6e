// The baseline of the Windows program's start-up and memory figures: a plain Win32 program with
// the same seven controls at the same places, written the shortest way the system allows, with
// the same manifest (its visual style and DPI awareness) and the same static runtime. Its shake
// button moves the window through the same 28 places as the chat window's, 40 ms apart, the
// plain way (a timer), for the shake's figures.
#include <windows.h>

namespace {

constexpr int kOuterWidth = 375;
constexpr int kOuterHeight = 345;
constexpr int kShakeButton = 1;
constexpr UINT_PTR kShakeTimer = 1;
constexpr UINT kShakePause = 40;
// Seven rounds of right, down, left, up by 4 pixels.
constexpr int kShakeMoves = 28;
constexpr POINT kShakeSteps[] = { { 4, 0 }, { 0, 4 }, { -4, 0 }, { 0, -4 } };

int g_shakeMove = 0;
WNDPROC g_groupBoxProcedure = nullptr;

void ShakeMove(HWND hwnd)
{
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    const POINT step = kShakeSteps[g_shakeMove % 4];
    ::SetWindowPos(hwnd, nullptr, rect.left + step.x, rect.top + step.y, 0, 0,
        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (++g_shakeMove == kShakeMoves)
        ::KillTimer(hwnd, kShakeTimer);
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kShakeButton && HIWORD(wParam) == BN_CLICKED
            && (g_shakeMove == 0 || g_shakeMove == kShakeMoves)) {
            g_shakeMove = 0;
            ShakeMove(hwnd);
            ::SetTimer(hwnd, kShakeTimer, kShakePause, nullptr);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kShakeTimer)
            ShakeMove(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The group box passes its buttons' clicks on to the window.
LRESULT CALLBACK GroupBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    return ::CallWindowProcW(g_groupBoxProcedure, hwnd, message, wParam, lParam);
}

HWND Child(const wchar_t* className, const wchar_t* text, DWORD style, DWORD extendedStyle,
    int left, int top, int width, int height, HWND parent, HFONT font, int id = 0)
{
    const HWND child = ::CreateWindowExW(extendedStyle, className, text,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left, top, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PlainWindow";
    ::RegisterClassExW(&windowClass);

    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);

    const HWND window
        = ::CreateWindowExW(0, L"PlainWindow", L"\x79be\x79be\x804a\x5929\x7a97\x53e3",
            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
            (::GetSystemMetrics(SM_CXSCREEN) - kOuterWidth) / 2,
            (::GetSystemMetrics(SM_CYSCREEN) - kOuterHeight) / 2, kOuterWidth, kOuterHeight,
            nullptr, nullptr, instance, nullptr);
    // From the bottom of the stacking order up, as the chat window stacks them.
    Child(L"EDIT", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 8, 352, 216, window, font);
    const HWND frame = Child(L"BUTTON", L"", BS_GROUPBOX, 0, 10, 222, 352, 34, window, font);
    g_groupBoxProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GroupBoxProcedure)));
    Child(L"BUTTON", L"\x6296\x4e00\x6296", BS_PUSHBUTTON, 0, 211, 6, 48, 28, frame, font,
        kShakeButton);
    const HWND input
        = Child(L"EDIT", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 264, 352, 48, window, font);
    ::SendMessageW(input, EM_SETLIMITTEXT, 0, 0);
    Child(L"BUTTON", L"\x53d1\x9001", BS_PUSHBUTTON, 0, 288, 227, 48, 28, window, font);
    Child(L"BUTTON", L"\x6e05\x7a7a\x804a\x5929\x8bb0\x5f55", BS_PUSHBUTTON, 0, 11, 228, 88, 28,
        window, font);
    Child(L"STATIC", L"\x56de\x8f66\x952e\x4e5f\x53ef\x53d1\x9001\x4fe1\x606f",
        SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0, 97, 9, 109, 24, frame, font);
    ::ShowWindow(window, SW_SHOW);
    ::SetFocus(input);

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
