// The input box's candidates side by side: the system's single-line edit control (class EDIT)
// and the program's own box without ES_MULTILINE (platform/win32/detail/history_view.h), which
// the program uses. Each is given a 10 MiB text without a line break at once, as a paste puts it
// in (EM_REPLACESEL, the clipboard's own cost left out), drawn; then a character is typed at its
// end (WM_CHAR) and drawn; then the text is set empty, as a send leaves the box. Prints one
// table; figures, never asserted.
//
//   input_box_win32.exe
#include "bench/windows/measure.h"
#include "platform/win32/detail/history_view.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

using bench::Pump;
using bench::WallSeconds;

double ResidentMiB()
{
    return static_cast<double>(bench::Memory().WorkingSetSize) / (1024.0 * 1024.0);
}

constexpr std::size_t kCharacters = 10 * 1024 * 1024;

void Row(const char* name, const wchar_t* className, HWND parent)
{
    const double before = ResidentMiB();
    const HWND box = ::CreateWindowExW(WS_EX_CLIENTEDGE, className, L"",
        WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 8, 264, 352, 48, parent, nullptr, nullptr,
        nullptr);
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
        FALSE);
    ::SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    ::SetFocus(box);
    Pump();
    std::wstring text(kCharacters, L'y');
    double start = WallSeconds();
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    ::UpdateWindow(box);
    Pump();
    const double paste = WallSeconds() - start;
    std::wstring().swap(text);
    start = WallSeconds();
    ::SendMessageW(box, WM_CHAR, L'Z', 1);
    ::UpdateWindow(box);
    Pump();
    const double typed = WallSeconds() - start;
    ::SetWindowTextW(box, L"");
    ::UpdateWindow(box);
    Pump();
    // What the box keeps of the long text once it is empty again, resident.
    const double settled = ResidentMiB() - before;
    std::printf("%-10s %10.3f %12.3f %14.1f\n", name, paste, typed, settled);
    std::fflush(stdout);
    ::DestroyWindow(box);
}

} // namespace

int wmain()
{
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"input box", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        100, 100, 375, 345, nullptr, nullptr, nullptr, nullptr);
    std::printf("%-10s %10s %12s %14s\n", "box", "paste (s)", "typed (s)", "kept (MiB)");
    Row("EDIT", L"EDIT", window);
    Row("own box", platform::detail::HistoryViewClassName(), window);
    ::DestroyWindow(window);
    return 0;
}
