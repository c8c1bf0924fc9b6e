// The candidates for the Windows program's history box side by side: the system's multi-line edit
// control (class EDIT), the rich edit control of MSFTEDIT.DLL (class RICHEDIT50W) in plain-text
// mode with its undo off, and the program's own box (platform/win32/detail/history_view.h), which
// the program uses. No other code of the program.
// Each is filled with one long paragraph or with many short lines of 64 K, 1 Mi or 10 Mi
// characters, in one insertion, laid out and drawn; then entries of a send's size are appended
// to it one by one. Prints one table; figures, never asserted.
//
//   history_control_win32.exe [--limit SECONDS]      every case, each in a process of its own
//   history_control_win32.exe CLASS SHAPE CHARACTERS  one case, one line of figures
//
// A case that has not finished within the limit (30 s) is ended and shown as such: the system's
// edit control lays out a long paragraph in time that grows with the square of its length.
#include "bench/windows/measure.h"
#include "platform/win32/detail/history_view.h"

#include <windows.h>
#include <psapi.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

using bench::Memory;
using bench::Pump;
using bench::WallSeconds;

constexpr int kBoxWidth = 352;
constexpr int kBoxHeight = 216;
constexpr int kSends = 50;
constexpr DWORD kDefaultLimitSeconds = 30;

// A send's entry: the header line, a blank line, a message of a few dozen characters.
constexpr wchar_t kEntry[] = L"\x79be\x79be\xff1a" L"2024\x5e74" L"3\x6708" L"5\x65e5" L"14\x65f6"
                             L"7\x5206" L"9\x79d2\r\n\r\n"
                             L"\x4f60\x597d\xff0c\x4eca\x5929\x7684\x5929\x6c14\x771f\x4e0d\x9519"
                             L" hello, how are you today?\r\n";

double Seconds(const FILETIME& time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 1e7;
}

double ProcessorSeconds()
{
    FILETIME creation, exit, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}

// One paragraph of ordinary text: Chinese with a little English, spaces between the English words
// only, and no line break at all.
std::wstring Words(std::size_t characters)
{
    const std::wstring piece = L"\x4eca\x5929\x6211\x4eec\x8c08\x4e86\x5f88\x591a\x4e8b\x60c5\xff0c"
                               L"\x5305\x62ec some words in English \x548c\x4e00\x4e9b\x6570\x5b57"
                               L" 12345\x3002";
    std::wstring text;
    text.reserve(characters + piece.size());
    while (text.size() < characters)
        text += piece;
    text.resize(characters);
    return text;
}

// One paragraph ended by CR LF, as every entry of the history ends, so that the sends after it
// start paragraphs of their own.
std::wstring Paragraph(std::size_t characters)
{
    return Words(characters - 2) + L"\r\n";
}

// Lines of 99 characters, each ended by CR LF.
std::wstring ShortLines(std::size_t characters)
{
    const std::wstring paragraph = Words(99);
    std::wstring text;
    text.reserve(characters + 101);
    while (text.size() < characters)
        text += paragraph + L"\r\n";
    text.resize(characters);
    return text;
}

HWND MakeBox(const wchar_t* className, HWND parent)
{
    const bool rich = std::wcscmp(className, MSFTEDIT_CLASS) == 0;
    if (rich && !::LoadLibraryW(L"msftedit.dll"))
        return nullptr;
    const HWND box = ::CreateWindowExW(WS_EX_CLIENTEDGE, className, L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 8, 8,
        kBoxWidth, kBoxHeight, parent, nullptr, nullptr, nullptr);
    if (!box)
        return nullptr;
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
        FALSE);
    if (rich) {
        // Text mode can change only while the control is empty.
        ::SendMessageW(box, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_MULTICODEPAGE,
            0);
        ::SendMessageW(box, EM_SETUNDOLIMIT, 0, 0);
        ::SendMessageW(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    } else {
        ::SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    }
    return box;
}

// Appends at the end, as the program appends, and waits until the box has been laid out and
// drawn.
void Append(HWND box, const wchar_t* text)
{
    const LRESULT length = ::SendMessageW(box, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(box, EM_SETSEL, length, length);
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    ::UpdateWindow(box);
    Pump();
}

int RunCase(const wchar_t* className, const wchar_t* shape, std::size_t characters)
{
    if (std::wcscmp(className, L"own") == 0)
        className = platform::detail::HistoryViewClassName();
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"HistoryControlBench";
    ::RegisterClassExW(&windowClass);
    const HWND window = ::CreateWindowExW(0, L"HistoryControlBench", L"history control",
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, kBoxWidth + 40, kBoxHeight + 60, nullptr,
        nullptr, windowClass.hInstance, nullptr);
    const HWND box = MakeBox(className, window);
    if (!box) {
        std::printf("unavailable\n");
        return 1;
    }
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    Pump();

    // A send at an empty box, the baseline of the sends at the full box.
    double start = ProcessorSeconds();
    for (int send = 0; send < kSends; ++send)
        Append(box, kEntry);
    const double emptySend = (ProcessorSeconds() - start) / kSends;
    ::SetWindowTextW(box, L"");
    Pump();

    const std::wstring text
        = std::wcscmp(shape, L"paragraph") == 0 ? Paragraph(characters) : ShortLines(characters);
    const PROCESS_MEMORY_COUNTERS_EX before = Memory();
    start = ProcessorSeconds();
    const double wallStart = WallSeconds();
    Append(box, text.c_str());
    // The line count needs every line laid out, whatever the control leaves for later.
    const LRESULT lines = ::SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    const double fillWall = WallSeconds() - wallStart;
    const double fill = ProcessorSeconds() - start;
    const PROCESS_MEMORY_COUNTERS_EX filled = Memory();

    start = ProcessorSeconds();
    for (int send = 0; send < kSends; ++send)
        Append(box, kEntry);
    const double fullSend = (ProcessorSeconds() - start) / kSends;
    const LRESULT length = ::SendMessageW(box, WM_GETTEXTLENGTH, 0, 0);

    const double perCharacter = 1.0 / static_cast<double>(characters);
    std::printf("%.3f %.3f %.3f %.3f %.2f %.2f %ld %ld\n", fillWall, fill, emptySend * 1e3,
        fullSend * 1e3,
        static_cast<double>(filled.WorkingSetSize) - static_cast<double>(before.WorkingSetSize),
        static_cast<double>(filled.PeakWorkingSetSize) * perCharacter,
        static_cast<long>(lines), static_cast<long>(length));
    ::DestroyWindow(window);
    return 0;
}

// Runs one case in a process of its own and returns its line of figures, or an empty text when
// it did not end within the limit.
std::string RunChild(const wchar_t* className, const wchar_t* shape, std::size_t characters,
    DWORD limitSeconds)
{
    wchar_t program[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" " + className + L" " + shape + L" "
        + std::to_wstring(characters);
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE readEnd, writeEnd;
    ::CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child {};
    if (!::CreateProcessW(
            nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
        return "failed";
    ::CloseHandle(writeEnd);
    std::string output;
    if (::WaitForSingleObject(child.hProcess, limitSeconds * 1000) == WAIT_TIMEOUT) {
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
    } else {
        char buffer[512];
        DWORD read;
        while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
            output.append(buffer, read);
    }
    ::CloseHandle(readEnd);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    return output;
}

int RunTable(DWORD limitSeconds)
{
    struct Candidate {
        const wchar_t* className;
        const char* label;
    };
    const Candidate candidates[]
        = { { L"EDIT", "EDIT" }, { MSFTEDIT_CLASS, "RICHEDIT50W" }, { L"own", "own box" } };
    const wchar_t* shapes[] = { L"paragraph", L"lines" };
    const std::size_t sizes[] = { 64 * 1024, 1024 * 1024, 10 * 1024 * 1024 };

    std::printf("History box candidates, %dx%d pixels, read-only, wrapping; each case in a fresh "
                "process, limit %lu s\n",
        kBoxWidth, kBoxHeight, static_cast<unsigned long>(limitSeconds));
    std::printf("fill: one insertion of the whole text, laid out and drawn (wall / processor)\n");
    std::printf("send: processor time of one entry appended and drawn, mean of %d, at an empty box "
                "and after the fill\n",
        kSends);
    std::printf("memory: working set gained by the fill per character; peak working set of the "
                "process per character\n\n");
    std::printf("%-12s %-10s %6s %10s %10s %10s %10s %9s %9s %9s\n", "control", "text", "chars",
        "fill wall", "fill cpu", "send 0", "send full", "ratio", "B/char", "peak B/c");
    for (const Candidate& candidate : candidates) {
        for (const wchar_t* shape : shapes) {
            for (std::size_t size : sizes) {
                const std::string line
                    = RunChild(candidate.className, shape, size, limitSeconds);
                char sizeLabel[16];
                if (size >= 1024 * 1024)
                    std::snprintf(sizeLabel, sizeof sizeLabel, "%zuMi", size / (1024 * 1024));
                else
                    std::snprintf(sizeLabel, sizeof sizeLabel, "%zuK", size / 1024);
                std::printf("%-12s %-10ls %6s ", candidate.label, shape, sizeLabel);
                double fillWall, fill, emptySend, fullSend, gained, peakPerCharacter;
                long lines, length;
                if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %ld %ld", &fillWall, &fill,
                        &emptySend, &fullSend, &gained, &peakPerCharacter, &lines, &length)
                    == 8) {
                    std::printf("%8.2f s %8.2f s %7.2f ms %7.2f ms %8.2fx %9.1f %9.1f\n", fillWall,
                        fill, emptySend, fullSend, emptySend > 0 ? fullSend / emptySend : 0.0,
                        gained / static_cast<double>(size), peakPerCharacter);
                } else if (line.empty()) {
                    std::printf("%10s\n", "> limit, ended");
                } else {
                    std::printf("%s", line.c_str());
                }
                std::fflush(stdout);
            }
        }
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4)
        return RunCase(argv[1], argv[2], std::wcstoul(argv[3], nullptr, 10));
    DWORD limitSeconds = kDefaultLimitSeconds;
    if (argc == 3 && std::wcscmp(argv[1], L"--limit") == 0)
        limitSeconds = std::wcstoul(argv[2], nullptr, 10);
    return RunTable(limitSeconds);
}
