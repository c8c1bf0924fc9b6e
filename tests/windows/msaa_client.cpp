// A screen reader's first look at the chat window, for the end-to-end tests: finds the program's
// top-level window, asks every child window for its accessible object through the system's
// accessibility interface (MSAA), from this other process as a screen reader asks, and prints one
// line per child: its role number, a tab, its name, a tab, its value, in UTF-8, with line breaks
// in the value written as \n. Exits with 1 when the window is not found.
#include <cstdio>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
        size, nullptr, nullptr);
    return bytes;
}

std::wstring Escaped(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t unit : text) {
        if (unit == L'\r')
            continue;
        if (unit == L'\n')
            escaped += L"\\n";
        else if (unit == L'\t')
            escaped += L"\\t";
        else
            escaped += unit;
    }
    return escaped;
}

BOOL CALLBACK Collect(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
    return TRUE;
}

void Describe(HWND hwnd)
{
    IAccessible* accessible = nullptr;
    // The identifier as the compiler knows it: mingw-w64's import library gets IID_IAccessible
    // wrong.
    if (FAILED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
            __uuidof(IAccessible), reinterpret_cast<void**>(&accessible)))
        || !accessible) {
        std::printf("0\t\t\n");
        return;
    }
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::wstring name;
    std::wstring value;
    long role = 0;
    BSTR text = nullptr;
    if (accessible->get_accName(self, &text) == S_OK && text)
        name = text;
    ::SysFreeString(text);
    text = nullptr;
    if (accessible->get_accValue(self, &text) == S_OK && text)
        value = text;
    ::SysFreeString(text);
    VARIANT answer;
    ::VariantInit(&answer);
    if (accessible->get_accRole(self, &answer) == S_OK && answer.vt == VT_I4)
        role = answer.lVal;
    accessible->Release();
    std::printf("%ld\t%s\t%s\n", role, Utf8(Escaped(name)).c_str(), Utf8(Escaped(value)).c_str());
}

} // namespace

int main()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND window = ::FindWindowW(L"HeheChatWindow", nullptr);
    if (!window) {
        std::fprintf(stderr, "the chat window was not found\n");
        return 1;
    }
    std::vector<HWND> children;
    ::EnumChildWindows(window, &Collect, reinterpret_cast<LPARAM>(&children));
    for (const HWND child : children)
        Describe(child);
    std::fflush(stdout);
    ::CoUninitialize();
    return 0;
}
