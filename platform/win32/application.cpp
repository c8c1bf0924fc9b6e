// The process around the windows: the system's common controls, the pre-translation in modal
// loops, the program's folder and the exit.
#include "platform/application.h"

#include "platform/win32/detail/input.h"

#include <commctrl.h>
#include <cstdio>
#include <string>
#include <windows.h>

namespace platform {

namespace {

bool g_started = false;

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
        size, nullptr, nullptr);
    return result;
}

std::wstring FromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size
        = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

} // namespace

void StartApplication(int, char**)
{
    if (g_started)
        return;
    g_started = true;
    // The standard controls of version 6 (the manifest asks for them) take the system's visual
    // style only once the library is loaded.
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES };
    ::InitCommonControlsEx(&controls);
    detail::PreTranslateInModalLoops();
}

std::string ProgramDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // In UTF-8, which SetWorkingDirectory reads back into the system's own form.
    const std::size_t lastSeparator = path.find_last_of(L"\\/");
    if (lastSeparator == std::wstring::npos)
        return {};
    return ToUtf8(std::wstring_view(path).substr(0, lastSeparator == 2 ? 3 : lastSeparator));
}

bool SetWorkingDirectory(std::string_view path)
{
    return ::SetCurrentDirectoryW(FromUtf8(path).c_str()) != 0;
}

void ExitProcess(std::int32_t code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::ExitProcess(static_cast<UINT>(code));
}

} // namespace platform
