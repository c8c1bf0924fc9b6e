// The append straight to the system's edit control, as a plain Win32 program writes it.
#include "native_append.h"

#include "platform/gbk.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <windows.h>

namespace bench {

namespace {

std::wstring FromGbk(std::string_view gbk)
{
    const std::u16string text = platform::GbkToUtf16(gbk);
    // Each UTF-16 unit is widened to a wchar_t, which is 16 bits on Windows, so the text passes
    // through unchanged.
    return std::wstring(text.begin(), text.end());
}

void Pump()
{
    MSG message;
    // Takes queued messages without waiting, so the timing stops as soon as nothing is left
    // pending.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace

const char* NativeControlName()
{
    return "EDIT";
}

double NativeAppendMilliseconds(std::string_view history, std::string_view entry, int runs)
{
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        100, 100, 475, 345, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // A read-only multi-line box; the next message sets the limit to 0, which lifts the default
    // text limit so that the history fits.
    const HWND box = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 10, 10,
        455, 240, window, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextW(box, FromGbk(history).c_str());
    Pump();
    const std::wstring text = FromGbk(entry);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // The length is the position after the last character; selecting from there to there puts
        // the caret at the end, and FALSE in EM_REPLACESEL makes the insert not undoable. Each run
        // appends again, so the text grows by one entry per run.
        const int end = ::GetWindowTextLengthW(box);
        ::SendMessageW(box, EM_SETSEL, end, end);
        ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
        ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
        Pump();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ::DestroyWindow(window);
    std::sort(times.begin(), times.end());
    // The median, taken as in the Qt build; `runs` must be at least 1.
    return times[times.size() / 2];
}

} // namespace bench
