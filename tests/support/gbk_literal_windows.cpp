// Converts test expectations from readable UTF-8 to GBK with the system's code page 936,
// independently of the program's own conversion (which never uses the system's).
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>
#include <windows.h>

std::string Gbk(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int units
        = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    constexpr UINT kGbk = 936;
    BOOL lost = FALSE;
    const int size = ::WideCharToMultiByte(kGbk, 0, wide.data(), units, nullptr, 0, nullptr, &lost);
    std::string output(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(kGbk, 0, wide.data(), units, output.data(), size, nullptr, &lost);
    if (lost)
        ADD_FAILURE() << "no GBK form for \"" << utf8 << "\"";
    return output;
}
