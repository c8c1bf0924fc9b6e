/*
 * Moves Unicode text between a string and the clipboard; each call opens the clipboard for `owner`
 * and closes it again before it returns, whatever happened in between.
 */
#include "platform/win32/detail/clipboard.h"

#include <cstring>

namespace platform::detail {

void PutTextOnClipboard(HWND owner, std::wstring_view text)
{
    if (!::OpenClipboard(owner))
        return;
    ::EmptyClipboard();
    // Room for one unit more than the text, for the terminating NUL that CF_UNICODETEXT text
    // carries.
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        if (auto* units = static_cast<wchar_t*>(::GlobalLock(memory))) {
            std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
            units[text.size()] = L'\0';
            ::GlobalUnlock(memory);
            // Once the clipboard takes the block it owns it, so only a refused block is freed
            // here.
            if (!::SetClipboardData(CF_UNICODETEXT, memory))
                ::GlobalFree(memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

std::wstring ClipboardText(HWND owner)
{
    if (!::OpenClipboard(owner))
        return {};
    std::wstring text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // The length comes from the block's size, not from a NUL.
            text.assign(units, ::GlobalSize(data) / sizeof(wchar_t));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

} // namespace platform::detail
