// What screen readers are told beyond the system's own events. The history grows while the focus
// stays in the input box, and a screen reader speaks what changes in a box without the focus
// only when the program says so: through UI Automation notifications, loaded only once a screen
// reader runs (the system's flag says so) and the program has something to say.
//
// Windows itself reports a new text of an edit control, a new window title and an opened dialog
// box as WinEvents; Wine reports none of them, so there the program does, and nowhere else, so
// that no screen reader hears them twice.
#include "platform/win32/detail/spoken_changes.h"

#include "platform/win32/detail/out_of_memory.h"

#include <oleauto.h>
#include <string_view>

namespace platform::detail {

namespace {

// The values of the automation library's NotificationKind and NotificationProcessing, which
// older system headers lack.
enum class NotificationKind : int {
    itemAdded = 0,
    actionCompleted = 2,
};
enum class NotificationProcessing : int {
    importantAll = 0,
    all = 2,
};

// The element provider is only passed through and released, so its interface stays opaque.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent
    = HRESULT(WINAPI*)(IUnknown*, NotificationKind, NotificationProcessing, BSTR, BSTR);
using AllocateString = BSTR(WINAPI*)(const OLECHAR*);
using FreeString = void(WINAPI*)(BSTR);

template <typename Function> Function SystemFunction(const wchar_t* library, const char* name)
{
    // Only the system's own folder: the program's folder could hold a library of the same name.
    const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

struct NotificationFunctions
{
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raise = nullptr;
    AllocateString allocate = nullptr;
    FreeString release = nullptr;
};

// Loaded on the first call; nullptr where the system has no automation notifications (before
// Windows 10 1709, and under Wine).
// Marks a dialog box already announced: the box is activated again when it gets the activation
// back.
constexpr wchar_t kAnnouncedProperty[] = L"HeheChatAnnounced";

const NotificationFunctions* Notifications()
{
    static const NotificationFunctions functions = [] {
        NotificationFunctions loaded;
        loaded.hostProvider = SystemFunction<HostProviderFromHwnd>(
            L"UIAutomationCore.dll", "UiaHostProviderFromHwnd");
        loaded.raise = SystemFunction<RaiseNotificationEvent>(
            L"UIAutomationCore.dll", "UiaRaiseNotificationEvent");
        loaded.allocate = SystemFunction<AllocateString>(L"oleaut32.dll", "SysAllocString");
        loaded.release = SystemFunction<FreeString>(L"oleaut32.dll", "SysFreeString");
        return loaded;
    }();
    const bool complete
        = functions.hostProvider && functions.raise && functions.allocate && functions.release;
    return complete ? &functions : nullptr;
}

bool ScreenReaderRuns()
{
    BOOL running = FALSE;
    return ::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

// One line: line breaks would only make a screen reader pause, or read them out.
std::wstring AsOneLine(const std::wstring& text)
{
    std::wstring line;
    line.reserve(text.size());
    for (const wchar_t character : text) {
        const bool space = character == L'\r' || character == L'\n' || character == L' ';
        if (space) {
            if (!line.empty() && line.back() != L' ')
                line.push_back(L' ');
        } else {
            line.push_back(character);
        }
    }
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    return line;
}

void Notify(HWND hwnd, const std::wstring& text, NotificationKind kind,
    NotificationProcessing processing, const wchar_t* activity)
{
    const std::wstring line = AsOneLine(text);
    if (line.empty() || !ScreenReaderRuns())
        return;
    const NotificationFunctions* functions = Notifications();
    if (!functions)
        return;
    IUnknown* provider = nullptr;
    if (FAILED(functions->hostProvider(hwnd, &provider)) || !provider)
        return;
    const BSTR displayed = functions->allocate(line.c_str());
    const BSTR activityId = functions->allocate(activity);
    if (displayed && activityId)
        functions->raise(provider, kind, processing, displayed, activityId);
    functions->release(displayed);
    functions->release(activityId);
    provider->Release();
}

bool SystemReportsStandardEvents()
{
    // Wine's own library of the system's core functions says which it is.
    static const bool reports
        = !::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return reports;
}

LRESULT CALLBACK OnBoxWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        wchar_t windowClass[8] = L"";
        ::GetClassNameW(hwnd, windowClass, 8);
        // The system's dialog class, activated for the first time.
        if (std::wstring_view(windowClass) == L"#32770" && !::GetPropW(hwnd, kAnnouncedProperty)) {
            ::SetPropW(hwnd, kAnnouncedProperty, hwnd);
            ::NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

ScopedMessageBoxAnnouncement::ScopedMessageBoxAnnouncement()
{
    if (!SystemReportsStandardEvents())
        m_hook = ::SetWindowsHookExW(
            WH_CBT, &GuardedHook<OnBoxWindow>, nullptr, ::GetCurrentThreadId());
}

ScopedMessageBoxAnnouncement::~ScopedMessageBoxAnnouncement()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}

void AnnounceAddedText(HWND edit, const std::wstring& text)
{
    if (!SystemReportsStandardEvents())
        ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, edit, OBJID_CLIENT, CHILDID_SELF);
    // Every entry is spoken, none cut short by the next.
    Notify(
        edit, text, NotificationKind::itemAdded, NotificationProcessing::all, L"hehe-chat.history");
}

void AnnounceTitle(HWND window, const std::wstring& title)
{
    if (!SystemReportsStandardEvents())
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
    Notify(window, title, NotificationKind::actionCompleted, NotificationProcessing::importantAll,
        L"hehe-chat.title");
}

} // namespace platform::detail
